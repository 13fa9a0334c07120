//------------------------------------------------------------------------------
//  zcharskeleton.cc
//------------------------------------------------------------------------------
#include "engine/character/zcharskeleton.h"
#include <cmath>
#include "engine/kernel/zpersistserver.h"
#include "foundation/core/debug.h"

//------------------------------------------------------------------------------
void
zCharJointTemplate::Set(int parentIndex, const zCharJointTemplate* parent, const vector3& t, const quaternion& q,
                        const vector3& s)
{
    this->parentJointIndex = parentIndex;
    this->poseTranslate = t;
    this->poseRotate = q;
    this->poseScale = s;
    // Rows are points here, so the order is scale, rotate, translate, then the parent. A child at
    // (1,0,0) under an unrotated, unscaled parent at (0,2,0) gets its origin at (1,2,0) in model
    // space.
    this->poseMatrix.ident();
    this->poseMatrix.scale(s);
    this->poseMatrix.mult_simple(matrix44(q));
    this->poseMatrix.translate(t);
    if (parent)
    {
        this->poseMatrix.mult_simple(parent->poseMatrix);
    }
    // The inverse takes a bind-pose vertex from model space into the joint's own space;
    // zCharJoint::Evaluate puts it in front of the animated matrix.
    this->invPoseMatrix = this->poseMatrix;
    this->invPoseMatrix.invert_simple();
}

//------------------------------------------------------------------------------
bool
zCharSkeletonTemplate::BeginJoints(int num)
{
    if ((num <= 0) || (num > zPersistServer::MaxDataCount))
    {
        return false;
    }
    // Every joint starts again as a default one, without a name and with parent -1, so SetJoint
    // has to follow for each index.
    this->joints.assign((size_t)num, zCharJointTemplate());
    return true;
}

//------------------------------------------------------------------------------
/**
    The parent's pose matrix is read now, so parents are set before their
    children; a parent index that is not yet set counts as identity.
*/
bool
zCharSkeletonTemplate::SetJoint(int index, int parentIndex, const vector3& t, const quaternion& q, const vector3& s,
                                const char* name)
{
    int num = this->GetNumJoints();
    // All tests run before anything is written. A parent of -1 marks a root, and the name test
    // also refuses to set a joint again under the name it already has.
    if (index < 0 || index >= num || parentIndex < -1 || parentIndex >= num || parentIndex == index || !name ||
        this->jointIndexMap.count(name))
    {
        return false;
    }
    const zCharJointTemplate* parent = (parentIndex >= 0) ? &this->joints[(size_t)parentIndex] : 0;
    zCharJointTemplate& joint = this->joints[(size_t)index];
    // A joint set a second time under a new name gives up its old one, so a lookup of the old name
    // returns -1 and not this index.
    if (!joint.name.IsEmpty())
    {
        this->jointIndexMap.erase(joint.name.Get());
    }
    joint.Set(parentIndex, parent, t, q, s);
    joint.name = name;
    this->jointIndexMap[name] = index;
    return true;
}

//------------------------------------------------------------------------------
int
zCharSkeletonTemplate::GetJointIndexByName(const char* name) const
{
    // A null name is looked up as the empty string, since a std::string must not be built from
    // null.
    auto it = this->jointIndexMap.find(name ? name : "");
    return it == this->jointIndexMap.end() ? -1 : it->second;
}

//------------------------------------------------------------------------------
void
zCharJoint::Set(const zCharJointTemplate* t, zCharJoint* parent)
{
    z_assert(0 != t);
    this->templ = t;
    this->parentJoint = parent;
    // Until the first Evaluate, GetMatrix returns the bind pose. The skin matrix is not set here,
    // so it is meaningful only after Evaluate.
    this->matrix = t->poseMatrix;
    this->matDirty = true;
}

//------------------------------------------------------------------------------
void
zCharJoint::SetRotate(const quaternion& q)
{
    float len = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // Dividing by the length makes (0,0,3,4), of length 5, into (0,0,0.6,0.8). The test keeps a
    // zero length out of the division.
    if (len > 0.0f)
    {
        this->rotate.set(q.x / len, q.y / len, q.z / len, q.w / len);
    }
    else
    {
        this->rotate.ident();
    }
    this->matDirty = true;
}

//------------------------------------------------------------------------------
void
zCharJoint::SetScale(const vector3& s)
{
    this->scale = s;
    // The product is refreshed in both scale setters, so they may be called in either order: scale
    // 2 with variation scale 1.5 gives 3 on that axis.
    this->finalScale.set(s.x * this->variationScale.x, s.y * this->variationScale.y, s.z * this->variationScale.z);
    this->matDirty = true;
}

//------------------------------------------------------------------------------
void
zCharJoint::SetVariationScale(const vector3& s)
{
    this->variationScale = s;
    this->finalScale.set(this->scale.x * s.x, this->scale.y * s.y, this->scale.z * s.z);
    this->matDirty = true;
}

//------------------------------------------------------------------------------
void
zCharJoint::SetMatrix(const matrix44& m)
{
    this->matrix = m;
    // The lock makes Evaluate skip the pose. Nothing but replacing the joint, as
    // zCharSkeleton::Setup does, takes it off again.
    this->lockMatrix = true;
    // The skin matrix still depends on the new matrix, so the joint has to pass through Evaluate
    // once more.
    this->matDirty = true;
}

//------------------------------------------------------------------------------
/**
    The joint's own scale applies before its rotation; a parent's scale
    moves the children's positions but reaches their matrices only through
    the parent's unscaled local matrix.
*/
void
zCharJoint::Evaluate()
{
    if (!this->matDirty)
    {
        return;
    }
    // cleared first, so a parent chain that loops back ends here
    this->matDirty = false;
    if (!this->lockMatrix)
    {
        this->localMatrix = matrix44(this->rotate);
        this->localMatrix.translate(this->translate);
        this->matrix = this->localMatrix;
        // Scaling rows 0 to 2 applies the scale before the rotation and leaves the translation in
        // row 3 alone. Only matrix gets it; localMatrix stays unscaled for the children to build
        // on.
        for (int c = 0; c < 3; c++)
        {
            this->matrix.m[0][c] *= this->finalScale.x;
            this->matrix.m[1][c] *= this->finalScale.y;
            this->matrix.m[2][c] *= this->finalScale.z;
        }
        zCharJoint* parent = this->parentJoint;
        if (parent)
        {
            // Evaluating the parent on demand means a joint may stand before its parent in the
            // array and still read this frame's parent matrix.
            if (parent->matDirty)
            {
                parent->Evaluate();
            }
            const vector3& ps = parent->finalScale;
            // This must precede the multiplication, while row 3 is still an offset in the parent's
            // space. An offset of 2 along x under a parent scaled by 1.5 becomes 3.
            this->localMatrix.m[3][0] *= ps.x;
            this->localMatrix.m[3][1] *= ps.y;
            this->localMatrix.m[3][2] *= ps.z;
            this->matrix.m[3][0] *= ps.x;
            this->matrix.m[3][1] *= ps.y;
            this->matrix.m[3][2] *= ps.z;
            // Despite its name, localMatrix is in model space from here on, as the parent's was
            // when it was evaluated; it differs from matrix only by lacking the joint's own scale.
            this->localMatrix.mult_simple(parent->localMatrix);
            this->matrix.mult_simple(parent->localMatrix);
        }
    }
    // The left matrix applies first: out of the bind pose, then into the animated one. A joint
    // whose matrix equals its pose matrix gets the identity, up to rounding, and leaves its
    // vertices where they are.
    this->skinMatrix = this->templ->invPoseMatrix * this->matrix;
}

//------------------------------------------------------------------------------
void
zCharSkeleton::Setup(const zCharSkeletonTemplate* t)
{
    z_assert(0 != t);
    this->templ = t;
    int num = t->GetNumJoints();
    // The array gets its full size before any address is taken. Joints point at their parents
    // inside it, so a later resize would leave those pointers dangling.
    this->joints.assign((size_t)num, zCharJoint());
    for (int i = 0; i < num; i++)
    {
        int p = t->GetJointAt(i).parentJointIndex;
        // Joints also keep pointers into the template's array, so the template must outlive this
        // skeleton and must not have its joints rebuilt while in use. A parent index outside the
        // array makes the joint a root.
        this->joints[(size_t)i].Set(&t->GetJointAt(i), (p >= 0 && p < num) ? &this->joints[(size_t)p] : 0);
    }
}

//------------------------------------------------------------------------------
void
zCharSkeleton::Evaluate()
{
    // Joints already evaluated through a child are no longer dirty and return at once, so each
    // pose is computed once per pass.
    for (zCharJoint& j : this->joints)
    {
        j.Evaluate();
    }
}
