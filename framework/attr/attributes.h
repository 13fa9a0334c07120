/*
 * Gives other source files access to the single object behind each attribute, which is constructed
 * and registered in attributes.cc. The declarations have to be extern: an attribute's address is
 * its identity, and a separate object per source file would register the same name twice, which is
 * fatal. A new attribute needs a declaration here, a definition there and a higher
 * NumFrameworkAttributes. C++ does not fix the order in which globals of different source files
 * are constructed, so another global's constructor must not count on these being ready.
 */
#pragma once
//------------------------------------------------------------------------------
/**
    The framework's own attributes, each a global definition registered
    before the program starts. Code names them Attr::<name>; an id converts
    from the definition (Attr::AttrId id = Attr::Graphics).
*/
#include "framework/attr/attributedefinition.h"

namespace Attr
{
/// the number of attributes declared here
const int NumFrameworkAttributes = 63;
// NumFrameworkAttributes counts the declarations from here to VCEnvObjectNames and is kept by
// hand. Their order has no effect: registration follows the order of the definitions in
// attributes.cc.
extern const AttributeDefinition TestFloatAttr;
extern const AttributeDefinition TestIntAttr;
extern const AttributeDefinition TestStringAttr;
extern const AttributeDefinition TestVector3Attr;
extern const AttributeDefinition TestVector4Attr;
extern const AttributeDefinition TestBoolAttr;
extern const AttributeDefinition _Dummy;
extern const AttributeDefinition _Type;
extern const AttributeDefinition _Level;
extern const AttributeDefinition _Layers;
extern const AttributeDefinition _ID;
extern const AttributeDefinition StartLevel;
// The value type cannot be seen in these declarations. It follows from the default value given in
// attributes.cc and can be read with GetValueType.
extern const AttributeDefinition Guid;
extern const AttributeDefinition Center;
extern const AttributeDefinition Extents;
extern const AttributeDefinition CurrentLevel;
extern const AttributeDefinition Id;
extern const AttributeDefinition Name;
extern const AttributeDefinition Placeholder;
extern const AttributeDefinition Rot180;
extern const AttributeDefinition Transform;
extern const AttributeDefinition AnimIndex;
extern const AttributeDefinition Physics;
extern const AttributeDefinition Audio;
extern const AttributeDefinition Collide;
extern const AttributeDefinition AllowScale;
extern const AttributeDefinition PhysicMaterial;
extern const AttributeDefinition AudioInnerRadius;
extern const AttributeDefinition AudioOuterRadius;
extern const AttributeDefinition AudioFadein;
extern const AttributeDefinition TargetEntityId;
// Short names such as this one, File or Name rely on the namespace to stay apart from other
// identifiers.
extern const AttributeDefinition Time;
extern const AttributeDefinition File;
extern const AttributeDefinition NavMesh;
extern const AttributeDefinition NoGoArea;
extern const AttributeDefinition NoGoAreaTransform;
extern const AttributeDefinition EntityTriggerRadius;
extern const AttributeDefinition LevelLoadingMusic;
extern const AttributeDefinition FatLevel;
extern const AttributeDefinition VelocityVector;
extern const AttributeDefinition RelVelocity;
extern const AttributeDefinition MaxVelocity;
extern const AttributeDefinition Following;
extern const AttributeDefinition Moving;
extern const AttributeDefinition Graphics;
extern const AttributeDefinition AnimSet;
extern const AttributeDefinition CharacterSet;
extern const AttributeDefinition SoundSet;
extern const AttributeDefinition PickingPhysics;
extern const AttributeDefinition PolyPickingEnabled;
extern const AttributeDefinition PhysicsRadius;
extern const AttributeDefinition BlockadeShape;
extern const AttributeDefinition BlockadeIsActive;
extern const AttributeDefinition LocaId;
extern const AttributeDefinition LocaText;
extern const AttributeDefinition CurrentSeqFrame;
extern const AttributeDefinition SequencerFileName;
extern const AttributeDefinition SequenceIsPlaying;
extern const AttributeDefinition VCNumBoundingBoxes;
extern const AttributeDefinition VCBoundingBoxes;
extern const AttributeDefinition VCNumEnvObjects;
extern const AttributeDefinition VCEnvObjects;
extern const AttributeDefinition VCEnvObjectNames;
} // namespace Attr
