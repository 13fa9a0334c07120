/*
 * Composes a node's scale, rotation and translation into one matrix on demand. Setters store a
 * component and raise Dirty; getmatrix then rebuilds the cache and clears the flag. The fields are
 * public, but writing one directly leaves Dirty unset, so the cached matrix does not follow. Euler
 * angles and the quaternion are separate stores, and the setter called last decides which one is
 * used.
 */
#pragma once
//------------------------------------------------------------------------------
/**
    Position, rotation and scale of a scene node with pivots, and the
    matrix built from them, cached until a setter marks it dirty.
*/
#include "engine/mathlib/matrix44.h"

class transform44
{
public:
    enum
    {
        // All flags must fit the unsigned char that holds them. Modified is raised by the
        // component setters and setmatrix and is not cleared in this class.
        Dirty = (1 << 0),
        UseEuler = (1 << 1),
        UseRotatePivot = (1 << 2),
        UseRotatePivotTranslation = (1 << 3),
        UseScalePivot = (1 << 4),
        Locked = (1 << 5),
        Modified = (1 << 6),
    };

    // Dirty can start clear because the default matrix is already the identity that these
    // components describe.
    transform44() : scale(1.0f, 1.0f, 1.0f), flags(0) {}

    void settranslation(const vector3& v) { translation = v; flags |= (Dirty | Modified); }
    const vector3& gettranslation() const { return translation; }
    void setscale(const vector3& v) { scale = v; flags |= (Dirty | Modified); }
    const vector3& getscale() const { return scale; }
    /// rotation angles about x, y and z, in radians
    void seteuler(const vector3& v) { euler = v; flags |= (Dirty | UseEuler | Modified); }
    const vector3& geteuler() const { return euler; }
    void setquat(const quaternion& q)
    {
        quat = q;
        // Euler angles keep their old values, so geteuler no longer describes the active rotation.
        flags &= ~UseEuler;
        flags |= (Dirty | Modified);
    }
    const quaternion& getquat() const { return quat; }
    /// with balance the post-rotation offset undoes the pivot
    void setrotatepivot(const vector3& p, bool balance)
    {
        rotatePivot = p;
        flags |= (Dirty | UseRotatePivot | Modified);
        // Without balance, an offset stored by an earlier call stays in effect.
        if (balance) {
            rotatePivotTranslation = -p;
            flags |= UseRotatePivotTranslation;
        }
    }
    const vector3& getrotatepivot() const { return rotatePivot; }
    const vector3& getrotatepivottranslation() const { return rotatePivotTranslation; }
    void setscalepivot(const vector3& p) { scalePivot = p; flags |= (Dirty | UseScalePivot | Modified); }
    const vector3& getscalepivot() const { return scalePivot; }
    /// stores m as the result; the components stay as they were
    void setmatrix(const matrix44& m)
    {
        matrix = m;
        // Clearing Dirty protects m from a rebuild, but the next component setter raises it again
        // and m is replaced.
        flags &= ~Dirty;
        flags |= Modified;
    }
    void setlocked(bool b)
    {
        if (b) flags |= Locked;
        else flags &= ~Locked;
    }
    bool islocked() const { return (flags & Locked) != 0; }
    bool iseulerrotation() const { return (flags & UseEuler) != 0; }
    bool isrotatepivot() const { return (flags & UseRotatePivot) != 0; }
    bool isscalepivot() const { return (flags & UseScalePivot) != 0; }
    bool isuntouched() const { return (flags & Modified) == 0; }
    unsigned char getflags() const { return flags; }

    /// the cached matrix, rebuilt first when dirty and not locked
    const matrix44& getmatrix()
    {
        // While locked, the old matrix is returned and Dirty stays set, so the first call after
        // unlocking rebuilds.
        if ((flags & (Dirty | Locked)) == Dirty) {
            matrix.ident();
            // Each step applies after the previous ones, so the order matters. With pivot 1 and
            // scale 2 on x, the translation goes -1, -2, -1: point 1 stays put and 3 moves to 5.
            if (flags & UseScalePivot) matrix.translate(-scalePivot);
            matrix.scale(scale);
            if (flags & UseScalePivot) matrix.translate(scalePivot);
            if (flags & UseRotatePivot) matrix.translate(-rotatePivot);
            if (flags & UseEuler) {
                matrix.rotate_x(euler.x);
                matrix.rotate_y(euler.y);
                matrix.rotate_z(euler.z);
            } else {
                // Needs a unit quaternion; the affine product suffices because the last column is
                // still (0, 0, 0, 1).
                matrix.mult_simple(matrix44(quat));
            }
            if (flags & UseRotatePivot) matrix.translate(rotatePivot);
            if (flags & UseRotatePivotTranslation) matrix.translate(rotatePivotTranslation);
            matrix.translate(translation);
            flags &= ~Dirty;
        }
        return matrix;
    }

    vector3 translation;
    vector3 euler;
    quaternion quat;
    vector3 scale;
    vector3 rotatePivot;
    vector3 rotatePivotTranslation;
    vector3 scalePivot;
    matrix44 matrix;
    unsigned char flags;
};
