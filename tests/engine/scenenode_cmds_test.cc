/*
 * Runs script commands on scene nodes of several classes and compares the commands with which each
 * node then saves itself, or the answers its getters give. Save tests are tables of a label, the
 * commands to run and the expected saved text, handed to the fixture together with a class name.
 * Getter tests keep one node as the current directory and go through their rows in order, so
 * earlier rows leave state for later ones. The LOD tests call the node directly and also attach it
 * through a scene server to see which child gets a group.
 */
#include <gtest/gtest.h>
#include "engine/scene/zlodnode.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/zsceneserver.h"
#include "support/recordinggfxserver.h"
#include "support/nodecmdsfixture.h"

// kept to this file: the test files are compiled in batches
namespace scenenode_cmds_test
{

namespace
{
using TestSupport::SaveCase;
// The empty subclass gives these tests their own suite name; RunTable, RoundTrip, Tcl and the
// kernel pointer come from the base.
class NodeCmds : public TestSupport::NodeCmdsFixture
{
};
} // namespace

TEST_F(NodeCmds, SceneNodeSavesInOrderAndReloadsIdentically)
{
    // Saving follows a fixed order whatever the order of the calls: priority, local box, hints,
    // animators, attributes. Hints are saved as the bits that remain, so 5 with 4 cleared becomes
    // .addhints 1. Refused priorities leave the earlier value, so 5 survives both -128 and 128. An
    // attribute name holds one value of one type: the string set on "a" replaces the integer.
    const SaveCase cases[] = {
        { "initial values save nothing", "", "" },
        { "render priority", ".setrenderpri -127", ".setrenderpri -127\n" },
        { "out-of-range priority is refused", ".setrenderpri 5; .setrenderpri -128; .setrenderpri 128",
          ".setrenderpri 5\n" },
        { "local box from centre and extents", ".setlocalbox 1 2 3 0.5 0.5 0.5",
          ".setlocalbox 1.000000 2.000000 3.000000 0.500000 0.500000 0.500000\n" },
        { "a box within the tolerance of zero", ".setlocalbox 0 0 0 0.0000001 0.0000001 0.0000001", "" },
        { "hints", ".addhints 5; .clearhints 4", ".addhints 1\n" },
        { "animators in list order", ".addanimator ../b; .addanimator a", ".addanimator \"../b\"\n.addanimator \"a\"\n" },
        { "attributes by ascending name, one per name",
          ".setvector4attr z 1 2 3 4; .setintattr a 1; .setfloatattr f 0.5; .setboolattr b true; "
          ".setvector3attr v 1 2 3; .setstringattr a \"x y\"",
          ".setstringattr \"a\" \"x y\"\n.setboolattr \"b\" true\n.setfloatattr \"f\" 0.500000\n"
          ".setvector3attr \"v\" 1.000000 2.000000 3.000000\n.setvector4attr \"z\" 1.000000 2.000000 3.000000 4.000000\n" },
        { "the order across groups",
          ".setstringattr s t; .addanimator an; .addhints 2; .setlocalbox 0 0 1 1 1 1; .setrenderpri 3",
          ".setrenderpri 3\n.setlocalbox 0.000000 0.000000 1.000000 1.000000 1.000000 1.000000\n.addhints 2\n"
          ".addanimator \"an\"\n.setstringattr \"s\" \"t\"\n" },
    };
    // The division gives the row count only while cases is a real array; through a pointer it
    // would be wrong.
    this->RunTable("zscenenode", cases, sizeof(cases) / sizeof(cases[0]));
}

TEST_F(NodeCmds, TransformNodeSavesInOrderAndReloadsIdentically)
{
    // The scene node's commands come first, then the active switch and the transform. A quaternion
    // replaces the Euler angles, so an identity quaternion set after them leaves no rotation to
    // save. Single-axis setters change one component: 1 2 3 with x set to 4 saves as 4 2 3. The
    // flags are saved in an order of their own, which is not the order in which they take
    // precedence when a node is placed.
    const SaveCase cases[] = {
        { "initial values save nothing", "", "" },
        { "the full example",
          ".setposition 1 2 3; .seteuler 0 90 0; .setlocalbox 1 2 3 0.5 0.5 0.5; .addhints 5; .clearhints 4; "
          ".setintattr b 7; .setstringattr a hello; .setactive false",
          ".setlocalbox 1.000000 2.000000 3.000000 0.500000 0.500000 0.500000\n.addhints 1\n"
          ".setstringattr \"a\" \"hello\"\n.setintattr \"b\" 7\n.setactive false\n"
          ".setposition 1.000000 2.000000 3.000000\n.seteuler 0.000000 90.000000 0.000000\n" },
        { "inactive only", ".setactive false", ".setactive false\n" },
        { "identity quaternion after euler saves no rotation", ".seteuler 0 90 0; .setquat 0 0 0 1", "" },
        { "quaternion", ".seteuler 0 90 0; .setquat 0 0.6 0 0.8", ".setquat 0.000000 0.600000 0.000000 0.800000\n" },
        { "flags in their order",
          ".setviewspace true; .setbillboard true; .setsprite true; .setignoreparent true; .setlockviewer true",
          ".setlockviewer true\n.setignoreparent true\n.setsprite true\n.setbillboard true\n.setviewspace true\n" },
        { "ignoreparent alone", ".setignoreparent true", ".setignoreparent true\n" },
        { "single-axis setters keep the other axes",
          ".setposition 1 2 3; .setposx 4; .seteulerz 30",
          ".setposition 4.000000 2.000000 3.000000\n.seteuler 0.000000 0.000000 30.000000\n" },
        { "scale and pivots", ".setscalepivot 1 0 0; .setrotatepivot 0 0 0; .setscale 2 2 2; .setrotatepivot 0 1 0",
          ".setscale 2.000000 2.000000 2.000000\n.setrotatepivot 0.000000 1.000000 0.000000\n"
          ".setscalepivot 1.000000 0.000000 0.000000\n" },
        { "a zero rotate pivot is not saved", ".setrotatepivot 0 0 0", "" },
    };
    this->RunTable("ztransformnode", cases, sizeof(cases) / sizeof(cases[0]));
}

TEST_F(NodeCmds, LodNodeSavesSceneNodeCommandsAndItsRange)
{
    // The two distances are saved even at their initial values of -5000 and 5000, thresholds only
    // when appended. A position is accepted by the node but does not appear in its saved commands.
    const SaveCase cases[] = {
        { "new node", "", ".setmindistance -5000.000000\n.setmaxdistance 5000.000000\n" },
        { "thresholds in order, no transform",
          ".setposition 1 2 3; .setrenderpri 2; .appendthreshold 100; .appendthreshold 200; .setmindistance 1; "
          ".setmaxdistance 900",
          ".setrenderpri 2\n.appendthreshold 100.000000\n.appendthreshold 200.000000\n.setmindistance 1.000000\n"
          ".setmaxdistance 900.000000\n" },
    };
    this->RunTable("zlodnode", cases, sizeof(cases) / sizeof(cases[0]));
}

TEST_F(NodeCmds, GettersAnswerWhatTheSettersStored)
{
    // The dot commands act on the current directory, so the node is made current once for the
    // whole table.
    this->ks->SetCwd(this->ks->New("zlodnode", "/n"));
    // Row order matters, because all rows share this node. Hints set to 6 are still there when 3
    // is tested, which fails since bit 1 is missing. A key that changed from integer to string
    // answers 0 to the integer getter, and an index past the end gives an empty or zero answer. A
    // zero rotate pivot still counts as set here, although it is not saved.
    const char* const cases[][2] = {
        { ".setlocalbox 1 2 3 0.5 0.5 0.5; .getlocalbox",
          "1.0 2.0 3.0 0.5 0.5 0.5" },
        { ".seteuler 0 90 0; .geteuler", "0.0 90.0 0.0" },
        { ".setposition 1 2 3; .setposy 5; .getposition", "1.0 5.0 3.0" },
        { ".hashints 0", "true" },
        { ".addhints 6; .hashints 2", "true" },
        { ".hashints 3", "false" },
        { ".gethints", "6" },
        { ".setintattr k 1; .setstringattr k v; .getstringattr k", "v" },
        { ".getintattr k", "0" },  // another type: the empty value
        { ".getfloatattr missing", "0.0" },
        { ".setvector3attr p 1 2 3; .getvector3attr p", "1.0 2.0 3.0" },
        { ".setsprite true; .isbillboard", "false" },
        { ".issprite", "true" },
        { ".setrotatepivot 0 0 0; .hasrotatepivot", "true" },
        { ".hasscalepivot", "false" },
        { ".setquat 0 0 0 1; .getquat", "0.0 0.0 0.0 1.0" },
        { ".appendthreshold 7; .getthreshold 0", "7.0" },
        { ".getthreshold 5", "0.0" },
        { ".getmaydistance", "5000.0" },
        { ".addanimator x; .getanimatorat 0", "x" },
        { ".getnumanimators", "1" },
        { ".getanimatorat 9", "" },
    };
    // Tcl returns the result of the last command in the string, so the setters before it serve
    // only as preparation.
    for (const auto& c : cases)
        EXPECT_EQ(c[1], this->Tcl(c[0])) << c[0];
}

TEST_F(NodeCmds, LodNodeSelectsByDistanceWithoutStoringThresholds)
{
    zLodNode* lod = (zLodNode*)this->ks->New("zlodnode", "/lod");
    zSceneNode* c0 = (zSceneNode*)this->ks->New("ztransformnode", "/lod/c0");
    zSceneNode* c1 = (zSceneNode*)this->ks->New("ztransformnode", "/lod/c1");
    zSceneNode* c2 = (zSceneNode*)this->ks->New("ztransformnode", "/lod/c2");
    struct
    {
        float distance;
        // Null means that no child is chosen at that distance.
        zSceneNode* child;
    } cases[] = {
        { 50.0f, c0 }, { 100.0f, c1 }, { 150.0f, c1 }, { 200.0f, c2 }, { 250.0f, c2 },
        { 5000.0f, 0 }, { -5000.0f, 0 },
    };
    // With nothing configured the boundaries lie at 100 and 200, and a boundary belongs to the
    // farther child: 100 gives c1 and 200 gives c2. The range limits are exclusive, so exactly
    // 5000 or -5000 selects nothing.
    for (const auto& c : cases)
        EXPECT_EQ(c.child, lod->SelectChild(c.distance)) << c.distance;
    // The default boundaries are worked out on each call and must not be added to the node, or
    // they would be saved with it.
    EXPECT_EQ(0, lod->GetNumThresholds());

    // configured thresholds hold; missing ones continue from the last
    lod->AppendThreshold(10.0f);
    EXPECT_EQ(c0, lod->SelectChild(9.0f));
    EXPECT_EQ(c1, lod->SelectChild(10.0f));
    // Only 10 is stored; the missing second boundary is twice that, so c2 starts at 20.
    EXPECT_EQ(c2, lod->SelectChild(20.0f));
    lod->SetMinDistance(0.0f);
    lod->SetMaxDistance(30.0f);
    // The new limits are exclusive as well: 0 and 30 both fall outside.
    EXPECT_EQ(nullptr, lod->SelectChild(0.0f));
    EXPECT_EQ(nullptr, lod->SelectChild(30.0f));
    EXPECT_EQ(1, lod->GetNumThresholds());

    // an inactive node attaches nothing; a single child is taken everywhere
    zLodNode* one = (zLodNode*)this->ks->New("zlodnode", "/one");
    zSceneNode* only = (zSceneNode*)this->ks->New("ztransformnode", "/one/only");
    // One child needs no boundary, so 4000 still selects it, being inside the default range.
    EXPECT_EQ(only, one->SelectChild(4000.0f));
    EXPECT_EQ(nullptr, ((zLodNode*)this->ks->New("zlodnode", "/empty"))->SelectChild(1.0f));
}

TEST_F(NodeCmds, LodNodeWithLeadingPlainChildrenReadsNoFurtherThanItsThresholds)
{
    // Five children have four boundaries between them, and the plain nodes take up the first three
    // places. The transform nodes therefore sit at indexes 3 and 4, with near starting at the
    // third boundary and far at the fourth.
    zLodNode* lod = (zLodNode*)this->ks->New("zlodnode", "/lod");
    this->ks->New("zscenenode", "/lod/plain0");
    this->ks->New("zscenenode", "/lod/plain1");
    this->ks->New("zscenenode", "/lod/plain2");
    zSceneNode* near = (zSceneNode*)this->ks->New("ztransformnode", "/lod/near");
    zSceneNode* far = (zSceneNode*)this->ks->New("ztransformnode", "/lod/far");
    lod->AppendThreshold(100.0f);
    // indexes 0..3 over the following children: 100 stored, then 200, 400, 800
    EXPECT_EQ(lod->GetHead(), lod->SelectChild(300.0f));
    // Boundary 400 opens the range of index 3 and 800 that of index 4. The 300 above lies in the
    // range of plain2, which is no transform node, and the answer there is the first child.
    EXPECT_EQ(near, lod->SelectChild(400.0f));
    EXPECT_EQ(far, lod->SelectChild(800.0f));
    EXPECT_EQ(1, lod->GetNumThresholds());
}

TEST_F(NodeCmds, LodNodeAttachesTheChildOfTheViewersDistance)
{
    // Installed before any view is set, since the loop below reaches the graphics server through
    // Instance().
    TestSupport::RecordingGfxServer::Install(this->ks);
    zSceneServer* scene = (zSceneServer*)this->ks->New("zsceneserver", "/sys/servers/scene");
    zTransformNode* root = (zTransformNode*)this->ks->New("ztransformnode", "/root");
    zLodNode* lod = (zLodNode*)this->ks->New("zlodnode", "/root/lod");
    zSceneNode* c[3];
    c[0] = (zSceneNode*)this->ks->New("ztransformnode", "/root/lod/c0");
    c[1] = (zSceneNode*)this->ks->New("ztransformnode", "/root/lod/c1");
    c[2] = (zSceneNode*)this->ks->New("ztransformnode", "/root/lod/c2");
    // If this offset counted, each distance would exceed 1000 and the farthest child would win in
    // every active row.
    lod->SetPosition(vector3(1000.0f, 0.0f, 0.0f));  // plays no part
    zRenderContext ctx;
    ctx.SetRootNode(root);
    matrix44 world;
    world.translate(vector3(0.0f, 0.0f, 10.0f));
    ctx.SetTransform(world);
    // the view matrix is the inverse of the viewer's place
    const struct
    {
        // The root stands at z = 10, so viewers at 60, 160 and 260 are 50, 150 and 250 away, which
        // falls into the default ranges of c0, c1 and c2.
        float viewerZ;
        bool active;
        int child;  // -1: nothing attached
    } cases[] = { { 60.0f, true, 0 }, { 160.0f, true, 1 }, { 260.0f, true, 2 }, { 260.0f, false, -1 } };
    for (const auto& k : cases)
    {
        matrix44 view;
        // A viewer that is only moved, not turned, has a view matrix that is the opposite
        // translation.
        view.translate(vector3(0.0f, 0.0f, -k.viewerZ));
        zGfxServer2::Instance()->SetTransform(zGfxServer2::View, view);
        lod->SetActive(k.active);
        // Without a fresh start the groups of the previous row would still be in the list.
        scene->BeginGroups();
        scene->Attach(&ctx);
        std::vector<zSceneNode*> groups;
        for (int i = 0; i < scene->GetNumGroups(); i++)
            groups.push_back(scene->GetGroupAt(i).sceneNode);
        // The LOD node gets no group of its own: the list holds the root and the chosen child, or
        // the root alone when the node is inactive.
        std::vector<zSceneNode*> expected{ root };
        if (k.child >= 0)
            expected.push_back(c[k.child]);
        EXPECT_EQ(expected, groups) << k.viewerZ;
    }
    // Attaching must not store the computed boundaries either.
    EXPECT_EQ(0, lod->GetNumThresholds());
}

TEST_F(NodeCmds, MaterialNodeSavesUvTexturesArgumentsThenShader)
{
    // The saved order is transform, UV settings, textures, arguments, tool name, shader. A UV
    // value set back to its initial state is dropped, as with the scale of layer 2. Setting a
    // texture or argument again changes the value but keeps its first place: CullMode is saved as
    // 3, ahead of MatSpecularPower. Layers -1 and 4 are refused, as are parameter names that are
    // not known, and neither leaves a trace in the output.
    const SaveCase cases[] = {
        { "new node", "", "" },
        { "uv transforms by layer, each when changed",
          ".setuvscale 2 1 1; .setuvpos 0 0.5 0; .setuveuler 0 0 0; .setuvscale 1 1 1; .setuveuler 3 1 2",
          ".setuvpos 0 0.500000 0.000000\n.setuveuler 3 1.000000 2.000000\n" },
        { "textures in call order, a replaced one keeps its place",
          ".settexture DiffMap0 a.dds; .settexture BumpMap0 b.dds; .settexture DiffMap0 c.dds",
          ".settexture \"DiffMap0\" \"c.dds\"\n.settexture \"BumpMap0\" \"b.dds\"\n" },
        { "arguments in the order first set, by type",
          ".setvector MatDiffuse 1 0.5 0 1; .setint CullMode 2; .setfloat MatSpecularPower 32; "
          ".setmatrix TextureTransform0 1 0 0 0 0 1 0 0 0 0 1 0 0.5 0 0 1; .setint CullMode 3",
          ".setvector \"MatDiffuse\" 1.000000 0.500000 0.000000 1.000000\n.setint \"CullMode\" 3\n"
          ".setfloat \"MatSpecularPower\" 32.000000\n"
          ".setmatrix \"TextureTransform0\" 1.000000 0.000000 0.000000 0.000000 0.000000 1.000000 0.000000 "
          "0.000000 0.000000 0.000000 1.000000 0.000000 0.500000 0.000000 0.000000 1.000000\n" },
        { "an unknown parameter changes nothing",
          ".setfloat NoSuchParam 1; .settexture NoSuchMap x.dds; .setint 3 1", "" },
        { "a bad layer is refused", ".setuvpos 4 1 1; .setuvscale -1 2 2", "" },
        { "tool name, then shader, after the transform",
          ".setshader static; .setmayashadername lambert1; .setposition 0 1 0; .setfloat MatEmissiveIntensity 0.5",
          ".setposition 0.000000 1.000000 0.000000\n.setfloat \"MatEmissiveIntensity\" 0.500000\n"
          ".setmayashadername \"lambert1\"\n.setshader \"static\"\n" },
    };
    this->RunTable("zmaterialnode", cases, sizeof(cases) / sizeof(cases[0]));
}

TEST_F(NodeCmds, ShapeNodeSavesMeshAfterMaterial)
{
    // Mesh, group index and vertex shader switch are written even when untouched, after whatever
    // the material part saves. The scissor rectangle appears only once it has been set, and a
    // loader path is left out when no object exists there.
    const SaveCase cases[] = {
        { "new node: mesh name null, group and switch always",
          "", ".setmesh \"\"\n.setgroupindex 0\n.setneedsvertexshader false\n" },
        { "mesh, group, vertex shader and scissor rectangle",
          ".setscissorrect 0 0.25 0.5 1; .setneedsvertexshader true; .setgroupindex 2; .setmesh meshes:box.zvx2; "
          ".setshader static",
          ".setshader \"static\"\n.setmesh \"meshes:box.zvx2\"\n.setgroupindex 2\n.setneedsvertexshader true\n"
          ".setscissorrect 0.000000 0.250000 0.500000 1.000000\n" },
        { "a loader path that names no object is not saved",
          ".setmesh m.zvx2; .setmeshresourceloader /nowhere",
          ".setmesh \"m.zvx2\"\n.setgroupindex 0\n.setneedsvertexshader false\n" },
    };
    this->RunTable("zshapenode", cases, sizeof(cases) / sizeof(cases[0]));
}

TEST_F(NodeCmds, ShadowNodeSavesMeshAndGroupAlways)
{
    // Unlike the shape node, this one saves no vertex shader switch.
    const SaveCase cases[] = {
        { "initial values", "", ".setmesh \"\"\n.setgroupindex 0\n" },
        { "after the transform", ".setposition 1 2 3; .setmesh shadow.zvx2; .setgroupindex 2",
          ".setposition 1.000000 2.000000 3.000000\n.setmesh \"shadow.zvx2\"\n.setgroupindex 2\n" },
    };
    this->RunTable("zshadownode", cases, sizeof(cases) / sizeof(cases[0]));
    this->ks->SetCwd(this->ks->New("zshadownode", "/s"));
    // Setters return an empty result, and the values they stored are read back by the next call.
    EXPECT_EQ("", this->Tcl(".setmesh a.z3d2; .setgroupindex 4"));
    // The list command joins both answers into one string, so a single comparison covers them. The
    // group getter is given an argument here.
    EXPECT_EQ("a.z3d2 4", this->Tcl("list [.getmesh] [.getgroupindex 0]"));
}

TEST_F(NodeCmds, ShaderNodeGettersAnswerWhatTheSettersStored)
{
    // A shape node accepts the shader, texture and UV commands as well as the mesh ones, so one
    // object serves the whole table.
    this->ks->SetCwd(this->ks->New("zshapenode", "/n"));
    // The UV getters take a layer and answer with two numbers; a layer never set gives scale 1 1.
    // An argument that is unset or holds another type reads as zero: CullMode is an integer, so
    // the float getter returns 0.0. In the row that ends with the group getter only the 3 is
    // compared, and the mesh name is checked by the row after it. An unset loader prints as
    // :null:.
    const char* const cases[][2] = {
        { ".setuvscale 1 2 3; .getuvscale 1", "2.0 3.0" },
        { ".getuvscale 0", "1.0 1.0" },
        { ".setuvpos 2 0.5 0.25; .getuvpos 2", "0.5 0.25" },
        { ".settexture DiffMap0 a.dds; .gettexture DiffMap0", "a.dds" },
        { ".setint CullMode 2; .getint CullMode", "2" },
        { ".setfloat MatSpecularPower 8; .getfloat MatSpecularPower", "8.0" },
        { ".setvector MatDiffuse 1 2 3 4; .getvector MatDiffuse", "1.0 2.0 3.0 4.0" },
        { ".getint LightType", "0" },
        { ".getfloat CullMode", "0.0" },
        { ".setshader lit; .getshader", "lit" },
        { ".setmesh a.zvx2; .setgroupindex 3; .getmesh; .getgroupindex", "3" },
        { ".getmesh", "a.zvx2" },
        { ".setneedsvertexshader true; .getneedsvertexshader", "true" },
        { ".setscissorrect 0.25 0.5 0.75 1; .getscissorrect", "0.25 0.5 0.75 1.0" },
        { ".getmeshresourceloader", ":null:" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c[1], this->Tcl(c[0])) << c[0];
}

TEST_F(NodeCmds, LightNodeSavesTypeAndShadowSwitchAlways)
{
    // Type and shadow switch come last and are always written, starting as Point and false. Type
    // names are case-sensitive: "spot" is refused and the earlier "Spot" stays.
    const SaveCase cases[] = {
        { "new node", "", ".settype \"Point\"\n.setcastshadows false\n" },
        { "after the shader-node commands",
          ".setcastshadows true; .settype Directional; .setfloat LightRange 20; .setposition 0 5 0",
          ".setposition 0.000000 5.000000 0.000000\n.setfloat \"LightRange\" 20.000000\n"
          ".settype \"Directional\"\n.setcastshadows true\n" },
        { "an unknown type name is refused", ".settype Spot; .settype spot", ".settype \"Spot\"\n.setcastshadows false\n" },
    };
    this->RunTable("zlightnode", cases, sizeof(cases) / sizeof(cases[0]));
}

TEST_F(NodeCmds, SwingAndMultiLayeredNodesSaveAfterTheShape)
{
    // What a new shape node always saves; both derived classes below must write this first.
    const char* shape = ".setmesh \"\"\n.setgroupindex 0\n.setneedsvertexshader false\n";
    // The third column stays empty because it is not read here: the expected text is put together
    // from the shape lines and the matching entry of swingTail.
    const SaveCase swing[] = {
        { "new node", "", "" },
        { "angle in degrees, then time", ".setswingtime 2.5; .setswingangle 30", "" },
    };
    // The angle is saved before the time, even where the commands set them the other way round.
    // Both are written for a new node too, as 45 degrees and 5.
    const char* swingTail[] = { ".setswingangle 45.000000\n.setswingtime 5.000000\n",
                                ".setswingangle 30.000000\n.setswingtime 2.500000\n" };
    // The bound must match the number of entries in both arrays.
    for (int i = 0; i < 2; i++)
    {
        SCOPED_TRACE(swing[i].name);
        EXPECT_EQ(std::string(shape) + swingTail[i], this->RoundTrip("zswingshapenode", swing[i].commands));
    }

    std::string layers;
    // All eight layers are saved, stretch and intensity side by side, including those still at 1.
    for (int i = 0; i < 8; i++)
    {
        char buf[128];
        // Only layer 5 has a changed stretch and layer 0 a changed intensity. The two lines take
        // 54 characters, well within the buffer.
        snprintf(buf, sizeof(buf), ".setuvstretch %d %s\n.setspecintensity %d %s\n", i, i == 5 ? "2.000000" : "1.000000",
                 i, i == 0 ? "0.500000" : "1.000000");
        layers += buf;
    }
    // Layers 8 and -1 lie outside 0 to 7, so their commands must leave the text unchanged.
    EXPECT_EQ(std::string(shape) + layers,
              this->RoundTrip("zmultilayerednode", ".setuvstretch 5 2; .setspecintensity 0 0.5; .setuvstretch 8 3; "
                                                   ".setspecintensity -1 3"));
}

TEST_F(NodeCmds, SwingAngleRoundsThroughDegrees)
{
    this->ks->SetCwd(this->ks->New("zswingshapenode", "/n"));
    // Only the first four characters are compared, since converting the angle and back can leave a
    // small error in the later digits.
    EXPECT_EQ("30.0", this->Tcl(".setswingangle 30; .getswingangle").substr(0, 4));
    EXPECT_EQ("5.0", this->Tcl(".getswingtime"));
}

}  // namespace scenenode_cmds_test
