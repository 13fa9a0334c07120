// The render states of a lit pass: culling and the per-light blending.
state 22 CullMode
state 27 AlphaBlendEnable
state 19 AlphaSrcBlend
state 20 AlphaDstBlend
