// Appended to the last pass of a shadow variant: the lamp lights only
// where the shadow volumes left the stencil at 0.
state 52 1
state 56 3
state 57 0
state 58 255
state 53 1
state 54 1
state 55 1
