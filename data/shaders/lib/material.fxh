// Material parameters of the lit effects, and the blending the scene
// server switches per light (the first light replaces, later ones add).
param float4 MatDiffuse = 1 1 1 1
param float4 MatAmbient = 0.35 0.35 0.4 1
param float4 MatEmissive = 0 0 0 0
param float4 MatSpecular = 0.2 0.2 0.2 1
param float MatSpecularPower = 24
param texture DiffMap0 wrap trilinear
param int CullMode = 2
param bool AlphaBlendEnable = false
param int AlphaSrcBlend = 5
param int AlphaDstBlend = 6
param float4 ShadowDistances = 0 0 0 0
