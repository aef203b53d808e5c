"""Draws every image of the game as plain SVG files in data/images/.

From the repository root:  python3 -m tools.art
See data/images/README.md for the art direction and how to add a family.
"""
