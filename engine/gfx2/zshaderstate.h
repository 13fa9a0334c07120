/*
 * Numbers the shader parameters densely from 0, so that a parameter can serve directly as an array
 * index, and declares the two functions that translate between number and name. zShader2's setters
 * take these numbers, and zShaderParams sizes its lookup table with NumParameters and prints names
 * through ParamToString. Two values above the valid range close the enumeration: the count and a
 * marker for "no parameter".
 */
#pragma once
//------------------------------------------------------------------------------
/**
    @class zShaderState

    The 166 shader parameters through which every value reaches a shader,
    and the conversion between a parameter and its name. Effect variables
    are matched to them by exact name.
*/
namespace zShaderState
{
// The values are implicit, so an entry inserted in the middle shifts all that follow it, along
// with the numbers noted beside them. An entry added just before NumParameters leaves the existing
// values alone and raises the count, which also enlarges the table in each zShaderParams.
enum Param
{
        // Has to stay 0: the range check in zShaderParams accepts values from 0 up and uses them
        // as an index.
        Model, // 0
        InvModel, // 1
        View, // 2
        InvView, // 3
        Projection, // 4
        ModelView, // 5
        InvModelView, // 6
        ModelViewProjection, // 7
        ModelShadowProjection, // 8
        EyeDir, // 9
        EyePos, // 10
        ModelEyePos, // 11
        ModelLightPos, // 12
        LightPos, // 13
        LightType, // 14
        LightRange, // 15
        LightAmbient, // 16
        LightDiffuse, // 17
        LightSpecular, // 18
        LightBackColor, // 19
        LightBackFactor, // 20
        LightShadowIntensity, // 21
        MatAmbient, // 22
        MatDiffuse, // 23
        MatEmissive, // 24
        MatEmissiveIntensity, // 25
        MatSpecular, // 26
        MatSpecularIntensity, // 27
        MatSpecularPower, // 28
        MatTransparency, // 29
        MatFresnel, // 30
        // Scale and Noise interrupt the run of Mat parameters, which covers 22 to 30 and goes on
        // at 33. A range test from MatAmbient to MatTranslucency would take in these two as well.
        Scale, // 31
        Noise, // 32
        MatTranslucency, // 33
        AlphaRef, // 34
        CullMode, // 35
        DirAmbient, // 36
        FogDistances, // 37
        FogColor, // 38
        DirFogParams, // 39
        ShadowDistances, // 40
        // Eight consecutive values, so DiffMap0 + i is layer i for i from 0 to 7: 41 + 3 = 44 is
        // DiffMap3. An i of 8 gives 49, which is already SpecMap0.
        DiffMap0, // 41
        DiffMap1, // 42
        DiffMap2, // 43
        DiffMap3, // 44
        DiffMap4, // 45
        DiffMap5, // 46
        DiffMap6, // 47
        DiffMap7, // 48
        // This group and the numbered map groups after it, up to NoiseMap3, have four members
        // each, against eight for DiffMap. SpecMap0 + 4 is EmsvMap0.
        SpecMap0, // 49
        SpecMap1, // 50
        SpecMap2, // 51
        SpecMap3, // 52
        EmsvMap0, // 53
        EmsvMap1, // 54
        EmsvMap2, // 55
        EmsvMap3, // 56
        AmbientMap0, // 57
        AmbientMap1, // 58
        AmbientMap2, // 59
        AmbientMap3, // 60
        BumpMap0, // 61
        BumpMap1, // 62
        BumpMap2, // 63
        BumpMap3, // 64
        CubeMap0, // 65
        CubeMap1, // 66
        CubeMap2, // 67
        CubeMap3, // 68
        NoiseMap0, // 69
        NoiseMap1, // 70
        NoiseMap2, // 71
        NoiseMap3, // 72
        LightModMap, // 73
        ShadowMap, // 74
        DepthMap, // 75
        SpecularMap, // 76
        ShadowModMap, // 77
        JointPalette, // 78
        Time, // 79
        Wind, // 80
        Swing, // 81
        InnerLightIntensity, // 82
        OuterLightIntensity, // 83
        BoxMinPos, // 84
        BoxMaxPos, // 85
        BoxCenter, // 86
        MinDist, // 87
        MaxDist, // 88
        SpriteSize, // 89
        MinSpriteSize, // 90
        MaxSpriteSize, // 91
        SpriteSwingAngle, // 92
        SpriteSwingTime, // 93
        SpriteSwingTranslate, // 94
        DisplayResolution, // 95
        // Ordered S, T, R, Q and not alphabetically: 96 + 2 is TexGenR.
        TexGenS, // 96
        TexGenT, // 97
        TexGenR, // 98
        TexGenQ, // 99
        // Four consecutive values, 100 to 103; 104 is SampleOffsets.
        TextureTransform0, // 100
        TextureTransform1, // 101
        TextureTransform2, // 102
        TextureTransform3, // 103
        SampleOffsets, // 104
        SampleWeights, // 105
        VertexStreams, // 106
        VertexWeights1, // 107
        VertexWeights2, // 108
        AlphaBlendEnable, // 109
        AlphaSrcBlend, // 110
        AlphaDstBlend, // 111
        BumpScale, // 112
        FresnelBias, // 113
        FresnelPower, // 114
        Intensity0, // 115
        Intensity1, // 116
        Intensity2, // 117
        Intensity3, // 118
        Amplitude, // 119
        Frequency, // 120
        Velocity, // 121
        StencilFrontZFailOp, // 122
        StencilFrontPassOp, // 123
        StencilBackZFailOp, // 124
        StencilBackPassOp, // 125
        ZWriteEnable, // 126
        ZEnable, // 127
        ShadowIndex, // 128
        DOFDistances, // 129
        Color0, // 130
        Color1, // 131
        Color2, // 132
        Color3, // 133
        HalfPixelSize, // 134
        MLPUVStretch, // 135
        MLPSpecIntensity, // 136
        // Eight consecutive values, as many as DiffMap has: layer i is at 137 + i, and layer 7 is
        // at 144.
        UVStretch0, // 137
        UVStretch1, // 138
        UVStretch2, // 139
        UVStretch3, // 140
        UVStretch4, // 141
        UVStretch5, // 142
        UVStretch6, // 143
        UVStretch7, // 144
        WindMatrices, // 145
        TexCoords360, // 146
        CameraAzimuth, // 147
        CameraPitch, // 148
        SpecialAzimuth, // 149
        CameraAzimuthTrig, // 150
        BBNormals, // 151
        BBBinormals, // 152
        BBTangents, // 153
        LeafRotationMatrix, // 154
        LeafAngleScalars, // 155
        LeafAngles, // 156
        PointOfInterest, // 157
        RenderTargetOffset, // 158
        RenderComplexity, // 159
        // Stands alone in spite of its digit; the next value is RgbaMask.
        Switch0, // 160
        RgbaMask, // 161
        // Four consecutive values, 162 to 165, the last valid ones.
        Vector0, // 162
        Vector1, // 163
        Vector2, // 164
        Vector3, // 165

    // Takes the value 166 from its place in the list, so it has to follow the last real parameter.
    // It serves as array size and exclusive upper bound and is no parameter itself.
    // InvalidParameter lies one higher, at 167, so a test for p < NumParameters turns away both.
    NumParameters, // 166
    /// no parameter; one above NumParameters
    InvalidParameter = NumParameters + 1,
};

/// the name of a parameter in 0..165
const char* ParamToString(Param p);
/// the parameter of exactly that name, or InvalidParameter
Param StringToParam(const char* str);
} // namespace zShaderState
