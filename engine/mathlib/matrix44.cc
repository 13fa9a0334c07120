//------------------------------------------------------------------------------
//  matrix44.cc
//------------------------------------------------------------------------------
#include "engine/mathlib/matrix44.h"

//------------------------------------------------------------------------------
void matrix44::rotate(const vector3& axis, float a)
{
    vector3 u = axis;
    u.norm();
    float c = z_cos(a), s = z_sin(a), k = 1.0f - c;
    matrix44 r;
    // Writes the 3x3 part; the fourth row and column stay as the constructor left them. r is
    // multiplied on the right, so the turn acts after the transform already held.
    r.m[0][0] = c + k * u.x * u.x;
    r.m[0][1] = k * u.x * u.y - s * u.z;
    r.m[0][2] = k * u.z * u.x + s * u.y;
    r.m[1][0] = k * u.x * u.y + s * u.z;
    r.m[1][1] = c + k * u.y * u.y;
    r.m[1][2] = k * u.y * u.z - s * u.x;
    r.m[2][0] = k * u.z * u.x - s * u.y;
    r.m[2][1] = k * u.y * u.z + s * u.x;
    r.m[2][2] = c + k * u.z * u.z;
    *this *= r;
}

//------------------------------------------------------------------------------
matrix44 operator*(const matrix44& a, const matrix44& b)
{
    // With row vectors a acts first, then b. The result is built apart from both operands, so m *=
    // m works.
    matrix44 r;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] +
                        a.m[i][2] * b.m[2][j] + a.m[i][3] * b.m[3][j];
    return r;
}

matrix44& matrix44::operator*=(const matrix44& o)
{
    *this = *this * o;
    return *this;
}

//------------------------------------------------------------------------------
void matrix44::mult_simple(const matrix44& o)
{
    for (int r = 0; r < 4; r++) {
        // Saves the row before it is overwritten. o must be another matrix, because its rows are
        // still read while these change.
        float a = m[r][0], b = m[r][1], c = m[r][2];
        for (int j = 0; j < 3; j++)
            m[r][j] = a * o.m[0][j] + b * o.m[1][j] + c * o.m[2][j];
    }
    // The loop has already passed the old translation through o's 3x3 part, so o's translation is
    // added last: (1, 2, 3) with a scale of 2 and an offset of (10, 0, 0) becomes (12, 4, 6).
    m[3][0] += o.m[3][0];
    m[3][1] += o.m[3][1];
    m[3][2] += o.m[3][2];
    m[0][3] = m[1][3] = m[2][3] = 0.0f;
    m[3][3] = 1.0f;
}

//------------------------------------------------------------------------------
void matrix44::Mult(const vector4& v, vector4& out) const
{
    // out is written while v is still read, so the two must be different objects.
    out.x = v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + v.w * m[3][0];
    out.y = v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + v.w * m[3][1];
    out.z = v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + v.w * m[3][2];
    out.w = v.x * m[0][3] + v.y * m[1][3] + v.z * m[2][3] + v.w * m[3][3];
}

void matrix44::Mult(const vector3& v, vector3& out) const
{
    // v counts as having w = 1, and the resulting w is not computed. The locals allow out to be v
    // itself.
    float x = v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0] + m[3][0];
    float y = v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1] + m[3][1];
    float z = v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2] + m[3][2];
    out.set(x, y, z);
}

vector3 matrix44::transform_coord(const vector3& v) const
{
    vector4 r;
    Mult(vector4(v, 1.0f), r);
    return vector3(r.x / r.w, r.y / r.w, r.z / r.w);
}

vector3 matrix44::TransformCoord(const vector3& v) const
{
    vector4 r;
    Mult(vector4(v, 1.0f), r);
    float iw = 1.0f / r.w;
    return vector3(r.x * iw, r.y * iw, r.z * iw);
}

//------------------------------------------------------------------------------
//  Determinant and inverse through the 2x2 minors of the top two and the
//  bottom two rows.
//------------------------------------------------------------------------------
namespace {
// s holds the minors of rows 0 and 1, c those of rows 2 and 3. Index 0 to 5 stands for the column
// pairs 01, 02, 03, 12, 13, 23 in both.
struct Minors
{
    float s[6], c[6];
    explicit Minors(const float (&a)[4][4])
    {
        s[0] = a[0][0] * a[1][1] - a[1][0] * a[0][1];
        s[1] = a[0][0] * a[1][2] - a[1][0] * a[0][2];
        s[2] = a[0][0] * a[1][3] - a[1][0] * a[0][3];
        s[3] = a[0][1] * a[1][2] - a[1][1] * a[0][2];
        s[4] = a[0][1] * a[1][3] - a[1][1] * a[0][3];
        s[5] = a[0][2] * a[1][3] - a[1][2] * a[0][3];
        c[5] = a[2][2] * a[3][3] - a[3][2] * a[2][3];
        c[4] = a[2][1] * a[3][3] - a[3][1] * a[2][3];
        c[3] = a[2][1] * a[3][2] - a[3][1] * a[2][2];
        c[2] = a[2][0] * a[3][3] - a[3][0] * a[2][3];
        c[1] = a[2][0] * a[3][2] - a[3][0] * a[2][2];
        c[0] = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    }
    float det() const
    {
        // Pairs each top minor with the bottom minor of the two other columns, such as 01 with 23.
        // For the identity just s[0] * c[5] = 1 remains.
        return s[0] * c[5] - s[1] * c[4] + s[2] * c[3] + s[3] * c[2] - s[4] * c[1] + s[5] * c[0];
    }
};
}

float matrix44::det() const
{
    return Minors(m).det();
}

void matrix44::invert()
{
    Minors n(m);
    float d = n.det();
    // A singular matrix stays unchanged and nothing is reported, so a caller who needs to know
    // must test det() first. The test is for exact zero.
    if (d == 0.0f) return;
    const float* s = n.s;
    const float* c = n.c;
    const float (&a)[4][4] = m;
    // Collects the adjugate apart from m, since a refers to m and its elements are read up to the
    // last of these lines.
    float b[4][4];
    b[0][0] =  a[1][1] * c[5] - a[1][2] * c[4] + a[1][3] * c[3];
    b[0][1] = -a[0][1] * c[5] + a[0][2] * c[4] - a[0][3] * c[3];
    b[0][2] =  a[3][1] * s[5] - a[3][2] * s[4] + a[3][3] * s[3];
    b[0][3] = -a[2][1] * s[5] + a[2][2] * s[4] - a[2][3] * s[3];
    b[1][0] = -a[1][0] * c[5] + a[1][2] * c[2] - a[1][3] * c[1];
    b[1][1] =  a[0][0] * c[5] - a[0][2] * c[2] + a[0][3] * c[1];
    b[1][2] = -a[3][0] * s[5] + a[3][2] * s[2] - a[3][3] * s[1];
    b[1][3] =  a[2][0] * s[5] - a[2][2] * s[2] + a[2][3] * s[1];
    b[2][0] =  a[1][0] * c[4] - a[1][1] * c[2] + a[1][3] * c[0];
    b[2][1] = -a[0][0] * c[4] + a[0][1] * c[2] - a[0][3] * c[0];
    b[2][2] =  a[3][0] * s[4] - a[3][1] * s[2] + a[3][3] * s[0];
    b[2][3] = -a[2][0] * s[4] + a[2][1] * s[2] - a[2][3] * s[0];
    b[3][0] = -a[1][0] * c[3] + a[1][1] * c[1] - a[1][2] * c[0];
    b[3][1] =  a[0][0] * c[3] - a[0][1] * c[1] + a[0][2] * c[0];
    b[3][2] = -a[3][0] * s[3] + a[3][1] * s[1] - a[3][2] * s[0];
    b[3][3] =  a[2][0] * s[3] - a[2][1] * s[1] + a[2][2] * s[0];
    float f = 1.0f / d;
    for (int r = 0; r < 4; r++)
        for (int k = 0; k < 4; k++) m[r][k] = b[r][k] * f;
}

void matrix44::invert_simple()
{
    // Relies on a fourth column of (0, 0, 0, 1); then the 4x4 determinant equals that of the 3x3
    // part.
    float d = det();
    if (d == 0.0f) return;
    float f = 1.0f / d;
    const float (&a)[4][4] = m;
    float b[3][3];
    b[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * f;
    b[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * f;
    b[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * f;
    b[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * f;
    b[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * f;
    b[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * f;
    b[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * f;
    b[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * f;
    b[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * f;
    // Kept aside, because each element of the new translation needs all three old ones.
    float t[3] = { m[3][0], m[3][1], m[3][2] };
    for (int r = 0; r < 3; r++) {
        for (int k = 0; k < 3; k++) m[r][k] = b[r][k];
        m[r][3] = 0.0f;
    }
    // Undoes the offset in the inverted axes: a scale of 2 with translation (4, 0, 0) gives a
    // scale of 0.5 and (-2, 0, 0).
    for (int k = 0; k < 3; k++)
        m[3][k] = -(t[0] * b[0][k] + t[1] * b[1][k] + t[2] * b[2][k]);
    m[3][3] = 1.0f;
}

void matrix44::transpose()
{
    // Visits the elements above the diagonal; going over all of them would swap each pair back.
    for (int r = 0; r < 4; r++)
        for (int c = r + 1; c < 4; c++) {
            float t = m[r][c];
            m[r][c] = m[c][r];
            m[c][r] = t;
        }
}

//------------------------------------------------------------------------------
void matrix44::lookatRh(const vector3& target, const vector3& up)
{
    // The eye comes from the matrix itself and row 3 is not written, so the position must be set
    // before the call.
    vector3 eye = pos_component();
    vector3 z = eye - target;
    z.norm();
    vector3 x = vector3::cross(up, z);
    x.norm();
    vector3 y = vector3::cross(z, x);
    m[0][0] = x.x; m[0][1] = x.y; m[0][2] = x.z; m[0][3] = 0.0f;
    m[1][0] = y.x; m[1][1] = y.y; m[1][2] = y.z; m[1][3] = 0.0f;
    m[2][0] = z.x; m[2][1] = z.y; m[2][2] = z.z; m[2][3] = 0.0f;
}

void matrix44::billboard(const vector3& target, const vector3& up)
{
    vector3 eye = pos_component();
    vector3 z = eye - target;
    z.norm();
    vector3 y = up;
    y.norm();
    vector3 x = vector3::cross(y, z);
    m[0][0] = x.x; m[0][1] = x.y; m[0][2] = x.z; m[0][3] = 0.0f;
    m[1][0] = y.x; m[1][1] = y.y; m[1][2] = y.z; m[1][3] = 0.0f;
    m[2][0] = z.x; m[2][1] = z.y; m[2][2] = z.z; m[2][3] = 0.0f;
}

//------------------------------------------------------------------------------
void matrix44::perspFovRh(float fovy, float aspect, float zn, float zf)
{
    std::memset(m, 0, sizeof(m));
    float ys = 1.0f / z_tan(fovy * 0.5f);
    m[0][0] = ys / aspect;
    m[1][1] = ys;
    // Maps z = -zn to 0 and z = -zf to 1 after the division by w. With zn 1 and zf 5, m[2][2] and
    // m[3][2] are -1.25, so z = -5 gives 6.25 - 1.25 = 5 over w = 5.
    m[2][2] = zf / (zn - zf);
    // Puts -z into w, so points in front of the eye, at negative z, get a positive w.
    m[2][3] = -1.0f;
    m[3][2] = zn * m[2][2];
    m[3][3] = 0.0f;
}

void matrix44::orthoRh(float w, float h, float zn, float zf)
{
    std::memset(m, 0, sizeof(m));
    m[0][0] = 2.0f / w;
    m[1][1] = 2.0f / h;
    // Same depth range as perspFovRh, 0 at -zn and 1 at -zf, but linear in z, and w stays 1.
    m[2][2] = 1.0f / (zn - zf);
    m[3][2] = zn / (zn - zf);
    m[3][3] = 1.0f;
}
