"""The level generator: the hundred level scenes from a compact description of each."""
