#pragma once
//------------------------------------------------------------------------------
/**
    @class zShapeGeometry

    The render server's built-in shapes as indexed triangle lists, built
    by our own code, centred on the origin:
    - Box: 1 x 1 x 1;
    - Cylinder: radius 1 at both ends, length 1 along z, 18 slices, 1 stack,
      closed by caps;
    - Sphere: radius 1, 12 slices around z, 6 stacks from pole to pole;
    - Torus: a tube of radius 1 around a ring of radius 0.5 in the xy
      plane, 18 sides, 12 rings;
    - Teapot: Newell's 32 bicubic Bezier patches, y up, 8 x 8 quads a patch,
      its bounding box centred on the origin.
    Vertices are position and unit normal (six floats); triangles are
    counter-clockwise seen from outside.
*/
#include <cstdint>
#include <vector>

class zShapeGeometry
{
public:
    enum Shape
    {
        Box = 0,
        Cylinder,
        Sphere,
        Torus,
        Teapot,
        NumShapes,
    };
    enum { VertexFloats = 6 };

    /// builds one shape; false for a shape number outside 0..4
    static bool Build(int shape, std::vector<float>* vertices, std::vector<uint16_t>* indices);
};
