"""One module per family of images. Every module in this folder is loaded by the
generator; its @image functions are what it draws."""
