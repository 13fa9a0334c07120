//------------------------------------------------------------------------------
//  attributes.cc
//------------------------------------------------------------------------------
#include "framework/attr/attributes.h"
#include "foundation/util/blob.h"

namespace Attr
{
const AttributeDefinition TestFloatAttr("TestFloatAttr", ReadOnly, 0.0f);
const AttributeDefinition TestIntAttr("TestIntAttr", ReadOnly, 0);
// With no form given, the value counts as a text of up to 65536 bytes.
const AttributeDefinition TestStringAttr("TestStringAttr", ReadOnly, "");
const AttributeDefinition TestVector3Attr("TestVector3Attr", ReadOnly, vector3(0.0f, 0.0f, 0.0f));
const AttributeDefinition TestVector4Attr("TestVector4Attr", ReadOnly, vector4(0.0f, 0.0f, 0.0f, 0.0f));
const AttributeDefinition TestBoolAttr("TestBoolAttr", ReadOnly, false);
const AttributeDefinition _Dummy("_Dummy", ReadOnly, "");
// NameForm lowers the bound that CheckValueForm applies to 200 bytes.
const AttributeDefinition _Type("_Type", ReadOnly, "", NameForm);
// The access mode is stored with the definition and shown by AttributeTable::DebugText as "rw" or
// "ro". The table's cell setters do not look at it.
const AttributeDefinition _Level("_Level", ReadWrite, "", NameForm);
// A list may hold 4096 bytes in total, with at most 200 between two ';'.
const AttributeDefinition _Layers("_Layers", ReadWrite, "", NameListForm);
const AttributeDefinition _ID("_ID", ReadOnly, "", NameForm);
const AttributeDefinition StartLevel("StartLevel", ReadOnly, false);
// A GUID column cannot be filled from an XML workbook: LoadXmlTable refuses a cell with text in it
// and leaves empty ones at this default.
const AttributeDefinition Guid("Guid", ReadWrite, zGuid());
const AttributeDefinition Center("Center", ReadOnly, vector3(0.0f, 0.0f, 0.0f));
const AttributeDefinition Extents("Extents", ReadOnly, vector3(0.0f, 0.0f, 0.0f));
const AttributeDefinition CurrentLevel("CurrentLevel", ReadWrite, "", NameForm);
// A different key from "_ID" above, since the registry compares names byte by byte.
const AttributeDefinition Id("Id", ReadOnly, "", NameForm);
const AttributeDefinition Name("Name", ReadOnly, "", NameForm);
const AttributeDefinition Placeholder("Placeholder", ReadOnly, "", NameForm);
const AttributeDefinition Rot180("Rot180", ReadOnly, false);
// Searching a table by a matrix attribute alone finds no rows; see FindRowIndicesByAttr.
const AttributeDefinition Transform("Transform", ReadWrite, matrix44());
const AttributeDefinition AnimIndex("AnimIndex", ReadOnly, 0);
const AttributeDefinition Physics("Physics", ReadOnly, "", NameForm);
const AttributeDefinition Audio("Audio", ReadOnly, "", NameForm);
const AttributeDefinition Collide("Collide", ReadOnly, false);
const AttributeDefinition AllowScale("AllowScale", ReadOnly, false);
const AttributeDefinition PhysicMaterial("PhysicMaterial", ReadOnly, "", NameForm);
const AttributeDefinition AudioInnerRadius("AudioInnerRadius", ReadOnly, 0.0f);
const AttributeDefinition AudioOuterRadius("AudioOuterRadius", ReadOnly, 0.0f);
const AttributeDefinition AudioFadein("AudioFadein", ReadOnly, false);
const AttributeDefinition TargetEntityId("TargetEntityId", ReadWrite, 0);
const AttributeDefinition Time("Time", ReadWrite, 0.0f);
const AttributeDefinition File("File", ReadOnly, "", NameForm);
const AttributeDefinition NavMesh("NavMesh", ReadOnly, "", NameForm);
const AttributeDefinition NoGoArea("NoGoArea", ReadOnly, "", NameForm);
const AttributeDefinition NoGoAreaTransform("NoGoAreaTransform", ReadOnly, matrix44());
const AttributeDefinition EntityTriggerRadius("EntityTriggerRadius", ReadOnly, 0.0f);
const AttributeDefinition LevelLoadingMusic("LevelLoadingMusic", ReadOnly, "", NameForm);
const AttributeDefinition FatLevel("FatLevel", ReadOnly, false);
const AttributeDefinition VelocityVector("VelocityVector", ReadOnly, vector3(0.0f, 0.0f, 0.0f));
// A default other than zero matters: AddRow writes it to the cell of each new row, so a row that
// is not set explicitly starts at 1.0 here.
const AttributeDefinition RelVelocity("RelVelocity", ReadWrite, 1.0f);
const AttributeDefinition MaxVelocity("MaxVelocity", ReadOnly, 2.5f);
const AttributeDefinition Following("Following", ReadWrite, false);
const AttributeDefinition Moving("Moving", ReadWrite, false);
const AttributeDefinition Graphics("Graphics", ReadOnly, "", NameListForm);
const AttributeDefinition AnimSet("AnimSet", ReadOnly, "", NameForm);
const AttributeDefinition CharacterSet("CharacterSet", ReadOnly, "", NameForm);
const AttributeDefinition SoundSet("SoundSet", ReadOnly, "", NameForm);
const AttributeDefinition PickingPhysics("PickingPhysics", ReadOnly, "", NameForm);
const AttributeDefinition PolyPickingEnabled("PolyPickingEnabled", ReadOnly, false);
// Changing this changes each row that relies on the default, including rows whose workbook cell is
// empty.
const AttributeDefinition PhysicsRadius("PhysicsRadius", ReadOnly, 0.3f);
const AttributeDefinition BlockadeShape("BlockadeShape", ReadOnly, "", NameForm);
const AttributeDefinition BlockadeIsActive("BlockadeIsActive", ReadOnly, false);
const AttributeDefinition LocaId("LocaId", ReadOnly, "", NameForm);
// Left at TextForm, unlike LocaId, so it may hold far more than 200 bytes.
const AttributeDefinition LocaText("LocaText", ReadOnly, "");
const AttributeDefinition CurrentSeqFrame("CurrentSeqFrame", ReadOnly, 0.0f);
const AttributeDefinition SequencerFileName("SequencerFileName", ReadOnly, "", NameForm);
const AttributeDefinition SequenceIsPlaying("SequenceIsPlaying", ReadOnly, false);
const AttributeDefinition VCNumBoundingBoxes("VCNumBoundingBoxes", ReadOnly, 0);
// The default is an empty blob. SetBlob stores an invalid or zero-sized value as an emptied blob,
// and searches treat the two alike.
const AttributeDefinition VCBoundingBoxes("VCBoundingBoxes", ReadOnly, Util::Blob());
const AttributeDefinition VCNumEnvObjects("VCNumEnvObjects", ReadOnly, 0);
const AttributeDefinition VCEnvObjects("VCEnvObjects", ReadOnly, Util::Blob());
const AttributeDefinition VCEnvObjectNames("VCEnvObjectNames", ReadOnly, "", NameListForm);
} // namespace Attr
