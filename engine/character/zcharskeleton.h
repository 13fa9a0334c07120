#pragma once
//------------------------------------------------------------------------------
/**
    @class zCharSkeletonTemplate
    @class zCharSkeleton

    A character's skeleton: a flat array of joints, each naming its parent
    by index. The template holds the bind pose, once per skin animator; each
    character owns a zCharSkeleton whose joints get translation, rotation
    and scale from the animation and then evaluate a model-space matrix and
    a skin matrix (bind-pose space to animated space). Row vectors: a point
    is point * matrix, and in a product the left matrix applies first.
*/
#include <map>
#include <string>
#include <vector>
#include "engine/mathlib/matrix44.h"
#include "engine/mathlib/quaternion.h"
#include "engine/mathlib/vector3.h"
#include "engine/util/zstring.h"

class zCharJointTemplate
{
public:
    /// stores the pose and builds the pose matrix and its inverse
    void Set(int parentIndex, const zCharJointTemplate* parent, const vector3& t, const quaternion& q, const vector3& s);

    vector3 poseTranslate;
    quaternion poseRotate;
    vector3 poseScale = vector3(1.0f, 1.0f, 1.0f);
    matrix44 poseMatrix;
    matrix44 invPoseMatrix;
    int parentJointIndex = -1;
    zString name;
};

class zCharSkeletonTemplate
{
public:
    /// a fresh array of num default joints; false when num is not positive
    /// or past zPersistServer::MaxDataCount
    bool BeginJoints(int num);
    /// false (nothing changed) for an index, parent or name that does not fit:
    /// outside the array, a parent that is the joint itself, a repeated name
    bool SetJoint(int index, int parentIndex, const vector3& t, const quaternion& q, const vector3& s, const char* name);
    void EndJoints() {}
    int GetNumJoints() const { return (int)this->joints.size(); }
    const zCharJointTemplate& GetJointAt(int i) const { return this->joints[(size_t)i]; }
    /// -1 when the name is not there
    int GetJointIndexByName(const char* name) const;

private:
    std::vector<zCharJointTemplate> joints;
    std::map<std::string, int> jointIndexMap;
};

class zCharJoint
{
public:
    void Set(const zCharJointTemplate* templ, zCharJoint* parent);
    void SetTranslate(const vector3& t) { this->translate = t; this->matDirty = true; }
    /// normalised; a zero quaternion becomes the identity
    void SetRotate(const quaternion& q);
    void SetScale(const vector3& s);
    void SetVariationScale(const vector3& s);
    /// fixes the model-space matrix; later poses no longer change it
    void SetMatrix(const matrix44& m);
    /// matrices from the pose; a dirty parent is evaluated first
    void Evaluate();

    const vector3& GetTranslate() const { return this->translate; }
    const quaternion& GetRotate() const { return this->rotate; }
    const vector3& GetScale() const { return this->scale; }
    const vector3& GetVariationScale() const { return this->variationScale; }
    const zCharJoint* GetParentJoint() const { return this->parentJoint; }
    const zCharJointTemplate* GetTemplate() const { return this->templ; }
    const matrix44& GetMatrix() const { return this->matrix; }
    const matrix44& GetSkinMatrix() const { return this->skinMatrix; }
    const matrix44& GetLocalMatrix() const { return this->localMatrix; }
    bool IsDirty() const { return this->matDirty; }

private:
    const zCharJointTemplate* templ = 0;
    zCharJoint* parentJoint = 0;
    vector3 translate;
    quaternion rotate;
    vector3 scale = vector3(1.0f, 1.0f, 1.0f);
    vector3 variationScale = vector3(1.0f, 1.0f, 1.0f);
    vector3 finalScale = vector3(1.0f, 1.0f, 1.0f);
    matrix44 localMatrix;
    matrix44 matrix;
    matrix44 skinMatrix;
    bool matDirty = true;
    bool lockMatrix = false;
};

class zCharSkeleton
{
public:
    zCharSkeleton() {}
    zCharSkeleton(const zCharSkeleton&) = delete;
    zCharSkeleton& operator=(const zCharSkeleton&) = delete;
    /// joints bound to the template's, all dirty
    void Setup(const zCharSkeletonTemplate* templ);
    int GetNumJoints() const { return (int)this->joints.size(); }
    zCharJoint& GetJointAt(int i) { return this->joints[(size_t)i]; }
    const zCharJoint& GetJointAt(int i) const { return this->joints[(size_t)i]; }
    void Evaluate();

private:
    const zCharSkeletonTemplate* templ = 0;
    std::vector<zCharJoint> joints;
};
