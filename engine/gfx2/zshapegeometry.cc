//------------------------------------------------------------------------------
//  zshapegeometry.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zshapegeometry.h"
#include <algorithm>
#include <cmath>

namespace
{
const float Pi = 3.14159265358979f;

// Appends vertices and triangles to two vectors that the caller owns. A shape function first adds
// vertices, each with position and normal, and then joins them by index. Indices count from the
// start of the vertex vector, so functions that compute them note the current vertex count as
// their base. Triangles run counter-clockwise seen from the side the normal points to.
struct Builder
{
    std::vector<float>* v;
    std::vector<uint16_t>* i;
    int Vertex(float x, float y, float z, float nx, float ny, float nz)
    {
        // Callers may pass a normal of any length. A zero normal is stored as zero, since dividing
        // by its length would give NaN.
        float len = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (len > 0.0f)
        {
            nx /= len;
            ny /= len;
            nz /= len;
        }
        // The index is taken before the insert. With 12 floats stored and six floats per vertex,
        // the new one is number 2. VertexFloats must match the six values inserted below.
        int index = (int)(this->v->size() / zShapeGeometry::VertexFloats);
        this->v->insert(this->v->end(), { x, y, z, nx, ny, nz });
        return index;
    }
    // Indices are cut to 16 bits, so a mesh may have at most 65536 vertices. The teapot, the
    // largest one here, has 2592.
    void Triangle(int a, int b, int c) { this->i->insert(this->i->end(), { (uint16_t)a, (uint16_t)b, (uint16_t)c }); }
    /// a, b, c, d counter-clockwise
    void Quad(int a, int b, int c, int d)
    {
        // Both triangles share the diagonal from a to c and keep the winding of the quad.
        this->Triangle(a, b, c);
        this->Triangle(a, c, d);
    }
};

//------------------------------------------------------------------------------
void
BuildBox(Builder& b)
{
    // per face: normal axis and sign; the face's corners go counter-clockwise
    static const float normals[6][3] = { { 1, 0, 0 }, { -1, 0, 0 }, { 0, 1, 0 }, { 0, -1, 0 }, { 0, 0, 1 }, { 0, 0, -1 } };
    // Each face gets four vertices of its own, 24 in all, because a corner shared by three faces
    // would need three normals.
    for (const auto& n : normals)
    {
        // two axes u, v across the face with u x v = n
        float u[3] = { n[2], n[0], n[1] };
        // w = n x u; the face spans u and w, with u x w = n
        float w[3] = { n[1] * u[2] - n[2] * u[1], n[2] * u[0] - n[0] * u[2], n[0] * u[1] - n[1] * u[0] };
        // Counter-clockwise in the u, w plane, and so seen from outside, since u x w = n.
        static const float corners[4][2] = { { -0.5f, -0.5f }, { 0.5f, -0.5f }, { 0.5f, 0.5f }, { -0.5f, 0.5f } };
        int idx[4];
        for (int c = 0; c < 4; c++)
        {
            float p[3];
            // Half a unit along the normal plus the corner offset gives a cube from -0.5 to 0.5.
            // For the +x face u is +y and w is +z, so its first corner is (0.5, -0.5, -0.5).
            for (int k = 0; k < 3; k++)
                p[k] = 0.5f * n[k] + corners[c][0] * u[k] + corners[c][1] * w[k];
            idx[c] = b.Vertex(p[0], p[1], p[2], n[0], n[1], n[2]);
        }
        b.Quad(idx[0], idx[1], idx[2], idx[3]);
    }
}

//------------------------------------------------------------------------------
void
BuildCylinder(Builder& b, float radius, float length, int slices)
{
    // The axis is z and the centre lies at the origin, so the ends are at -h and h.
    float h = length * 0.5f;
    int base = (int)(b.v->size() / zShapeGeometry::VertexFloats);
    // Runs to slices inclusive: the last column repeats the first one at the full turn, so the
    // index arithmetic below needs no wrap-around. 18 slices give 19 columns.
    for (int s = 0; s <= slices; s++)
    {
        float a = 2.0f * Pi * (float)s / (float)slices;
        float c = std::cos(a), si = std::sin(a);
        // Bottom before top: column s has its bottom vertex at base + 2s and its top vertex right
        // after it.
        b.Vertex(radius * c, radius * si, -h, c, si, 0.0f);
        b.Vertex(radius * c, radius * si, h, c, si, 0.0f);
    }
    for (int s = 0; s < slices; s++)
    {
        int k = base + 2 * s;
        // Bottom s, bottom s + 1, top s + 1, top s: counter-clockwise from outside.
        b.Quad(k, k + 2, k + 3, k + 1);
    }
    // caps
    for (int end = 0; end < 2; end++)
    {
        float z = end ? h : -h;
        float nz = end ? 1.0f : -1.0f;
        // The caps can't reuse the wall's vertices, whose normals point sideways. Each cap adds a
        // centre and its own ring right behind it, which is why the ring starts at centre + 1.
        int centre = b.Vertex(0.0f, 0.0f, z, 0.0f, 0.0f, nz);
        int first = centre + 1;
        for (int s = 0; s <= slices; s++)
        {
            float a = 2.0f * Pi * (float)s / (float)slices;
            b.Vertex(radius * std::cos(a), radius * std::sin(a), z, 0.0f, 0.0f, nz);
        }
        for (int s = 0; s < slices; s++)
        {
            // The same ring order looks clockwise from below, so the bottom cap swaps its last two
            // corners.
            if (end)
                b.Triangle(centre, first + s, first + s + 1);
            else
                b.Triangle(centre, first + s + 1, first + s);
        }
    }
}

//------------------------------------------------------------------------------
void
BuildSphere(Builder& b, float radius, int slices, int stacks)
{
    int base = (int)(b.v->size() / zShapeGeometry::VertexFloats);
    for (int t = 0; t <= stacks; t++)
    {
        // 0 at the +z pole and Pi at the -z pole.
        float polar = Pi * (float)t / (float)stacks;
        float z = std::cos(polar), r = std::sin(polar);
        for (int s = 0; s <= slices; s++)
        {
            float a = 2.0f * Pi * (float)s / (float)slices;
            // The point on the unit sphere is also its normal, so just the position is scaled by
            // the radius.
            float x = r * std::cos(a), y = r * std::sin(a);
            b.Vertex(radius * x, radius * y, radius * z, x, y, z);
        }
    }
    // Vertices per ring, with the repeated seam vertex. For 12 slices this is 13, and vertex (t,
    // s) is at base + 13t + s.
    int row = slices + 1;
    for (int t = 0; t < stacks; t++)
    {
        // A cell normally gives two triangles. In the first stack k and k + 1 coincide at the
        // pole, in the last one k + row and k + row + 1 do, and the triangle that would have no
        // area is left out. 12 slices and 6 stacks give 12 * (2 * 6 - 2) = 120 triangles.
        for (int s = 0; s < slices; s++)
        {
            int k = base + t * row + s;
            // from the +z pole down: (t, s) (t+1, s) (t+1, s+1) (t, s+1)
            if (t > 0)
                b.Triangle(k, k + row, k + 1);
            if (t < stacks - 1)
                b.Triangle(k + 1, k + row, k + row + 1);
        }
    }
}

//------------------------------------------------------------------------------
void
BuildTorus(Builder& b, float tube, float ring, int sides, int rings)
{
    int base = (int)(b.v->size() / zShapeGeometry::VertexFloats);
    for (int r = 0; r <= rings; r++)
    {
        // theta turns around the z axis, phi around the tube.
        float theta = 2.0f * Pi * (float)r / (float)rings;
        float ct = std::cos(theta), st = std::sin(theta);
        for (int s = 0; s <= sides; s++)
        {
            float phi = 2.0f * Pi * (float)s / (float)sides;
            float cp = std::cos(phi), sp = std::sin(phi);
            // Distance from the z axis, from ring + tube at phi = 0 to ring - tube at phi = Pi.
            // The normal is the direction from the tube's centre line to the point.
            float d = ring + tube * cp;
            b.Vertex(d * ct, d * st, tube * sp, cp * ct, cp * st, sp);
        }
    }
    int row = sides + 1;
    for (int r = 0; r < rings; r++)
    {
        for (int s = 0; s < sides; s++)
        {
            int k = base + r * row + s;
            // One step in theta, then one in phi, which is counter-clockwise from outside. Both
            // directions have a repeated seam, so no index wraps.
            b.Quad(k, k + row, k + row + 1, k + 1);
        }
    }
}

//------------------------------------------------------------------------------
// Newell's teapot, z up. Rim, body, lid and bottom turn a profile of four
// (radius, height) control points around z in four quarter patches; the
// handle and the spout are two halves mirrored in y.
const float TeapotProfiles[6][4][2] = {
    { { 1.4f, 2.4f }, { 1.3375f, 2.53125f }, { 1.4375f, 2.53125f }, { 1.5f, 2.4f } }, // rim
    { { 1.5f, 2.4f }, { 1.75f, 1.875f }, { 2.0f, 1.35f }, { 2.0f, 0.9f } },           // upper body
    { { 2.0f, 0.9f }, { 2.0f, 0.45f }, { 1.5f, 0.225f }, { 1.5f, 0.15f } },           // lower body
    { { 0.0f, 3.15f }, { 0.8f, 3.15f }, { 0.0f, 2.85f }, { 0.2f, 2.7f } },            // lid knob
    { { 0.2f, 2.7f }, { 0.4f, 2.55f }, { 1.3f, 2.55f }, { 1.3f, 2.4f } },             // lid
    { { 1.5f, 0.15f }, { 1.5f, 0.075f }, { 1.425f, 0.0f }, { 0.0f, 0.0f } },          // bottom
};
// the y <= 0 halves, rows of four control points
const float TeapotHalves[4][16][3] = {
    // upper handle
    { { -1.6f, 0.0f, 2.025f }, { -1.6f, -0.3f, 2.025f }, { -1.5f, -0.3f, 2.25f }, { -1.5f, 0.0f, 2.25f },
      { -2.3f, 0.0f, 2.025f }, { -2.3f, -0.3f, 2.025f }, { -2.5f, -0.3f, 2.25f }, { -2.5f, 0.0f, 2.25f },
      { -2.7f, 0.0f, 2.025f }, { -2.7f, -0.3f, 2.025f }, { -3.0f, -0.3f, 2.25f }, { -3.0f, 0.0f, 2.25f },
      { -2.7f, 0.0f, 1.8f }, { -2.7f, -0.3f, 1.8f }, { -3.0f, -0.3f, 1.8f }, { -3.0f, 0.0f, 1.8f } },
    // lower handle
    { { -2.7f, 0.0f, 1.8f }, { -2.7f, -0.3f, 1.8f }, { -3.0f, -0.3f, 1.8f }, { -3.0f, 0.0f, 1.8f },
      { -2.7f, 0.0f, 1.575f }, { -2.7f, -0.3f, 1.575f }, { -3.0f, -0.3f, 1.35f }, { -3.0f, 0.0f, 1.35f },
      { -2.5f, 0.0f, 1.125f }, { -2.5f, -0.3f, 1.125f }, { -2.65f, -0.3f, 0.9375f }, { -2.65f, 0.0f, 0.9375f },
      { -2.0f, 0.0f, 0.9f }, { -2.0f, -0.3f, 0.9f }, { -1.9f, -0.3f, 0.6f }, { -1.9f, 0.0f, 0.6f } },
    // spout
    { { 1.7f, 0.0f, 1.425f }, { 1.7f, -0.66f, 1.425f }, { 1.7f, -0.66f, 0.6f }, { 1.7f, 0.0f, 0.6f },
      { 2.6f, 0.0f, 1.425f }, { 2.6f, -0.66f, 1.425f }, { 3.1f, -0.66f, 0.825f }, { 3.1f, 0.0f, 0.825f },
      { 2.3f, 0.0f, 2.1f }, { 2.3f, -0.25f, 2.1f }, { 2.4f, -0.25f, 2.025f }, { 2.4f, 0.0f, 2.025f },
      { 2.7f, 0.0f, 2.4f }, { 2.7f, -0.25f, 2.4f }, { 3.3f, -0.25f, 2.4f }, { 3.3f, 0.0f, 2.4f } },
    // spout tip
    { { 2.7f, 0.0f, 2.4f }, { 2.7f, -0.25f, 2.4f }, { 3.3f, -0.25f, 2.4f }, { 3.3f, 0.0f, 2.4f },
      { 2.8f, 0.0f, 2.475f }, { 2.8f, -0.25f, 2.475f }, { 3.525f, -0.25f, 2.49375f }, { 3.525f, 0.0f, 2.49375f },
      { 2.9f, 0.0f, 2.475f }, { 2.9f, -0.15f, 2.475f }, { 3.45f, -0.15f, 2.5125f }, { 3.45f, 0.0f, 2.5125f },
      { 2.8f, 0.0f, 2.4f }, { 2.8f, -0.15f, 2.4f }, { 3.2f, -0.15f, 2.4f }, { 3.2f, 0.0f, 2.4f } },
};
// the circle's Bezier handle length for a quarter arc
const float Kappa = 0.56f;

// A bicubic Bezier patch: the control point of row r and column c is p[r * 4 + c]. Evaluate lets u
// run along the rows and v along the columns.
struct Patch
{
    float p[16][3];
};

// The four cubic weights at t in b and their derivatives in d. At t = 0.5, b is 0.125, 0.375,
// 0.375, 0.125 with sum 1, and d is -0.75, -0.75, 0.75, 0.75 with sum 0. At t = 0 and t = 1 a
// single weight is 1, so patches that share a border row of control points meet there.
void
Bernstein(float t, float* b, float* d)
{
    float s = 1.0f - t;
    b[0] = s * s * s;
    b[1] = 3.0f * t * s * s;
    b[2] = 3.0f * t * t * s;
    b[3] = t * t * t;
    d[0] = -3.0f * s * s;
    d[1] = 3.0f * s * s - 6.0f * t * s;
    d[2] = 6.0f * t * s - 3.0f * t * t;
    d[3] = 3.0f * t * t;
}

// point and the two tangents of a patch at (u, v)
void
Evaluate(const Patch& patch, float u, float v, float* pos, float* du, float* dv)
{
    float bu[4], bv[4], dbu[4], dbv[4];
    Bernstein(u, bu, dbu);
    Bernstein(v, bv, dbv);
    for (int k = 0; k < 3; k++)
    {
        // The loops below add up 16 weighted control points, so the sums start at zero.
        pos[k] = du[k] = dv[k] = 0.0f;
    }
    for (int r = 0; r < 4; r++)
    {
        for (int c = 0; c < 4; c++)
        {
            const float* cp = patch.p[r * 4 + c];
            for (int k = 0; k < 3; k++)
            {
                pos[k] += bu[r] * bv[c] * cp[k];
                // A tangent uses the derivative weights in its own direction and the plain weights
                // in the other.
                du[k] += dbu[r] * bv[c] * cp[k];
                dv[k] += bu[r] * dbv[c] * cp[k];
            }
        }
    }
}

// Returns 32 patches: six profiles in four quarters each, and four halves with their mirror
// images.
std::vector<Patch>
TeapotPatches()
{
    std::vector<Patch> patches;
    for (const auto& profile : TeapotProfiles)
    {
        for (int q = 0; q < 4; q++)
        {
            Patch patch;
            for (int r = 0; r < 4; r++)
            {
                float rad = profile[r][0], z = profile[r][1];
                // a quarter from +x towards -y, turned by q quarters
                float arc[4][2] = { { rad, 0.0f }, { rad, -Kappa * rad }, { Kappa * rad, -rad }, { 0.0f, -rad } };
                for (int c = 0; c < 4; c++)
                {
                    float x = arc[c][0], y = arc[c][1];
                    // Each pass maps (x, y) to (y, -x), a quarter turn. Swapping and negating
                    // round nothing, so the end of one quarter, such as (0, -rad), is exactly the
                    // start of the next.
                    for (int k = 0; k < q; k++)
                    {
                        float t = x;
                        x = y;
                        y = -t;
                    }
                    patch.p[r * 4 + c][0] = x;
                    patch.p[r * 4 + c][1] = y;
                    patch.p[r * 4 + c][2] = z;
                }
            }
            patches.push_back(patch);
        }
    }
    for (const auto& half : TeapotHalves)
    {
        Patch a, m;
        for (int r = 0; r < 4; r++)
        {
            for (int c = 0; c < 4; c++)
            {
                for (int k = 0; k < 3; k++)
                {
                    // Negating y alone would flip the surface and turn its normals inward; reading
                    // the columns backwards undoes that. For the upper handle, row 0, column 1 of
                    // the mirror comes from column 2 and becomes (-1.5, 0.3, 2.25).
                    a.p[r * 4 + c][k] = half[r * 4 + c][k];
                    // the mirror runs its rows the other way
                    m.p[r * 4 + c][k] = half[r * 4 + 3 - c][k] * (1 == k ? -1.0f : 1.0f);
                }
            }
        }
        patches.push_back(a);
        patches.push_back(m);
    }
    return patches;
}

// the patches run their rows down and their columns clockwise seen from
// above, so dv x du points outward
void
Normal(const float* a, const float* b, float* n)
{
    // The cross product a x b, not normalised; Builder::Vertex does that.
    n[0] = a[1] * b[2] - a[2] * b[1];
    n[1] = a[2] * b[0] - a[0] * b[2];
    n[2] = a[0] * b[1] - a[1] * b[0];
}

void
BuildTeapot(Builder& b)
{
    // Steps per patch side: 9 x 9 = 81 vertices and 128 triangles per patch, so 2592 vertices and
    // 4096 triangles in all.
    const int n = 8;
    std::vector<Patch> patches = TeapotPatches();
    // bounding box of the control points, for centring (the hull holds the surface)
    float lo[3] = { 1e9f, 1e9f, 1e9f }, hi[3] = { -1e9f, -1e9f, -1e9f };
    for (const Patch& p : patches)
        for (const auto& cp : p.p)
            for (int k = 0; k < 3; k++)
            {
                lo[k] = std::min(lo[k], cp[k]);
                hi[k] = std::max(hi[k], cp[k]);
            }
    // The control points span x from -3 to 3.525, y from -2 to 2 and z from 0 to 3.15, so the
    // centre is about (0.2625, 0, 1.575).
    float centre[3] = { 0.5f * (lo[0] + hi[0]), 0.5f * (lo[1] + hi[1]), 0.5f * (lo[2] + hi[2]) };
    for (const Patch& patch : patches)
    {
        // Each patch has its own vertices; those on shared borders are stored once per patch.
        int base = (int)(b.v->size() / zShapeGeometry::VertexFloats);
        for (int r = 0; r <= n; r++)
        {
            for (int c = 0; c <= n; c++)
            {
                // r = n and c = n give exactly 1, so the grid reaches the patch border.
                float u = (float)r / n, v = (float)c / n;
                float p[3], du[3], dv[3];
                Evaluate(patch, u, v, p, du, dv);
                float nrm[3];
                Normal(dv, du, nrm);
                // Where a profile ends at radius 0, the whole row of control points is one point,
                // dv vanishes and so does the cross product. The limit applies to the squared
                // length, so it stands for a length of 1e-6.
                if (nrm[0] * nrm[0] + nrm[1] * nrm[1] + nrm[2] * nrm[2] < 1e-12f)
                {
                    // a pole of the lid or the bottom: the normal just inside it
                    float q[3], du2[3], dv2[3];
                    // Steps 0.01 inward from the end that u lies at and keeps v. Just the normal
                    // is taken from there: q is dropped and the vertex stays on the pole.
                    Evaluate(patch, u < 0.5f ? 0.01f : 0.99f, v, q, du2, dv2);
                    Normal(dv2, du2, nrm);
                }
                // z up becomes y up: (x, y, z) -> (x, z, -y)
                b.Vertex(p[0] - centre[0], p[2] - centre[2], -(p[1] - centre[1]), nrm[0], nrm[2], -nrm[1]);
            }
        }
        for (int r = 0; r < n; r++)
        {
            for (int c = 0; c < n; c++)
            {
                // A grid row holds n + 1 = 9 vertices, so k + n + 1 is the vertex one row down.
                // The first quad of a patch is 0, 1, 10, 9 from its base, first along v and then
                // along u, matching the normal dv x du. The change to y up is a rotation and keeps
                // this winding.
                int k = base + r * (n + 1) + c;
                b.Quad(k, k + 1, k + n + 2, k + n + 1);
            }
        }
    }
}
} // namespace

//------------------------------------------------------------------------------
bool
zShapeGeometry::Build(int shape, std::vector<float>* vertices, std::vector<uint16_t>* indices)
{
    // Cleared before the shape is known, so an unknown shape returns false with both vectors
    // empty. Neither pointer may be null.
    vertices->clear();
    indices->clear();
    Builder b = { vertices, indices };
    switch (shape)
    {
    case Box: BuildBox(b); return true;
    // Radius 1 and length 1 along z, from -0.5 to 0.5: 38 wall and 40 cap vertices, 72 triangles.
    case Cylinder: BuildCylinder(b, 1.0f, 1.0f, 18); return true;
    // 7 rings of 13 vertices make 91.
    case Sphere: BuildSphere(b, 1.0f, 12, 6); return true;
    case Torus: BuildTorus(b, 1.0f, 0.5f, 18, 12); return true;
    case Teapot: BuildTeapot(b); return true;
    default: return false;
    }
}
