// Parameters shared by every effect through the device's pool: transforms
// and light from the render server, time, display size and fog.
shared float4x4 Model
shared float4x4 InvModel
shared float4x4 View
shared float4x4 InvView
shared float4x4 Projection
shared float4x4 ModelView
shared float4x4 InvModelView
shared float4x4 ModelViewProjection
shared float4 EyePos
shared float4 EyeDir
shared float4 ModelEyePos
shared float4 LightPos
shared int LightType
shared float LightRange
shared float4 LightAmbient
shared float4 LightDiffuse
shared float4 LightSpecular
shared float4 LightBackColor
shared float LightBackFactor
shared float4 ShadowIndex
shared float Time
shared float4 DisplayResolution
shared float4 HalfPixelSize
shared float4[2] FogDistances
shared float4[2] FogColor
