//------------------------------------------------------------------------------
//  Animators: their script commands saved and reloaded, and what Animate
//  does to a node for a render context's time.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include "engine/anim2/zanimation.h"
#include "engine/anim2/zanimationserver.h"
#include "engine/anim2/ztransformanimator.h"
#include "engine/anim2/ztransformcurveanimator.h"
#include "engine/resource/zresourceserver.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/ztransformnode.h"
#include "engine/variable/zvariableserver.h"
#include "support/nodecmdsfixture.h"

// kept to this file: the test files are compiled in batches
namespace animators_test
{

namespace
{
using TestSupport::SaveCase;

// one group of three curves over two keys: x goes 0..2, a quarter turn
// about y, scale 1..3; keyTime 1 s, clamped
const char* TwoKeys =
    "type zanim2\n"
    "numgroups 1\n"
    "numkeys 6\n"
    "group 3 0 2 3 1 0 clamp\n"
    "curve linear 0 1 0 0 0 0\n"
    "curve quat 1 1 0 0 0 1\n"
    "curve linear 2 1 0 0 0 0\n"
    "key 0 0 0 0\n"
    "key 0 0 0 1\n"
    "key 1 1 1 0\n"
    "key 2 0 0 0\n"
    "key 0 0.70710677 0 0.70710677\n"
    "key 3 3 3 0\n";

// Adds the variable, resource and animation servers to the node fixture. A test puts a time into a
// render context with SetTime and hands the context to Animate, where the animator looks up the
// variable its channel names.
class Animators : public TestSupport::NodeCmdsFixture
{
protected:
    void SetUp() override
    {
        // The base fixture has to come first, since the servers below are created through its
        // kernel server.
        NodeCmdsFixture::SetUp();
        this->vs = (zVariableServer*)this->ks->New("zvariableserver", "/sys/servers/variable");
        this->ks->New("zresourceserver", "/sys/servers/resource");
        this->ks->New("zanimationserver", "/sys/servers/anim");
        // The handle of the variable "time", which is also the channel a new animator starts with.
        // Without it SetTime would write a variable that no animator here reads.
        this->time = this->vs->GetVariableHandleByName("time");
    }
    void SetTime(zRenderContext& rc, float t) { rc.SetVariable(zVariable(this->time, t)); }
    // Animators are later created below the node's path, as in /node/anim, which lets the node
    // find them by a relative name.
    zTransformNode* Node(const char* path) { return (zTransformNode*)this->ks->New("ztransformnode", path); }

    zVariableServer* vs = 0;
    zVariable::Handle time = zVariable::InvalidHandle;
};
} // namespace

TEST_F(Animators, AnimatorBaseSavesChannelAndLoopType)
{
    // Each row has a title, the script commands to run and the text the object must then save.
    // Channel and loop type are written even when they still have their defaults. Only the exact
    // word "loop" loops, so "Loop" is saved as "clamp".
    const SaveCase cases[] = {
        { "new animator", "", ".setchannel \"time\"\n.setlooptype \"loop\"\n" },
        { "own channel, clamp", ".setchannel wind; .setlooptype clamp",
          ".setchannel \"wind\"\n.setlooptype \"clamp\"\n" },
        { "any word but loop clamps", ".setlooptype Loop", ".setchannel \"time\"\n.setlooptype \"clamp\"\n" },
        { "after the scene-node commands", ".setrenderpri 2; .setlooptype loop",
          ".setrenderpri 2\n.setchannel \"time\"\n.setlooptype \"loop\"\n" },
    };
    this->RunTable("zanimator", cases, sizeof(cases) / sizeof(cases[0]));

    // Commands with a leading dot go to the current object, so the animator is made current before
    // the Tcl calls.
    this->ks->SetCwd(this->ks->New("zanimator", "/a"));
    EXPECT_EQ("loop", this->Tcl(".getlooptype"));
    EXPECT_EQ("clamp", this->Tcl(".setlooptype LOOP; .getlooptype"));
    EXPECT_EQ("mychannel", this->Tcl(".setchannel mychannel; .getchannel"));
    // Setting a channel also makes its name known to the variable server; FindHandleByName would
    // otherwise return the invalid handle.
    EXPECT_NE(zVariable::InvalidHandle, this->vs->FindHandleByName("mychannel"));
}

TEST_F(Animators, TransformAnimatorSavesKeysInDegrees)
{
    // The saved order is position, euler, scale, whatever order the script used. Within one kind
    // the keys stay in the order they were added and are not sorted by time: the key at 1 s is
    // written before the one at 0 s.
    const SaveCase cases[] = {
        { "no keys", "", ".setchannel \"time\"\n.setlooptype \"loop\"\n" },
        { "each kind in its group, keys in order",
          ".addscalekey 0 1 1 1; .addeulerkey 0 90 0 0; .addposkey 1 4 5 6; .addposkey 0 1 2 3; .setlooptype clamp",
          ".setchannel \"time\"\n.setlooptype \"clamp\"\n"
          ".addposkey 1.000000 4.000000 5.000000 6.000000\n.addposkey 0.000000 1.000000 2.000000 3.000000\n"
          ".addeulerkey 0.000000 90.000000 0.000000 0.000000\n.addscalekey 0.000000 1.000000 1.000000 1.000000\n" },
    };
    this->RunTable("ztransformanimator", cases, sizeof(cases) / sizeof(cases[0]));

    zTransformAnimator* a = (zTransformAnimator*)this->ks->New("ztransformanimator", "/ta");
    this->ks->SetCwd(a);
    EXPECT_EQ("", this->Tcl(".addeulerkey 0 90 0 0"));
    // Scripts give and get degrees, while the keys hold radians: 90 becomes 1.5707964 here and
    // 90.0 again in the next line. AddEulerKey called from C++ takes radians as they are.
    EXPECT_FLOAT_EQ(1.5707964f, a->GetEulerKeys().At(0).value.x);
    EXPECT_EQ("0.0 90.0 0.0 0.0", this->Tcl(".geteulerkeyat 0"));
    EXPECT_EQ("1", this->Tcl(".getnumeulerkeys"));
    EXPECT_EQ("0", this->Tcl(".getnumposkeys"));
    // An index past the end gives a key of zeros and not an error.
    EXPECT_EQ("0.0 0.0 0.0 0.0", this->Tcl(".getposkeyat 5"));
}

// Position and euler angle run over the same two seconds, x from 0 to 20 and y from 0 to 2, so the
// angle must be a tenth of the position at any sampled time.
TEST_F(Animators, TransformAnimatorMovesItsNode)
{
    zTransformNode* node = this->Node("/node");
    zTransformAnimator* a = (zTransformAnimator*)this->ks->New("ztransformanimator", "/node/anim");
    a->AddPosKey(0.0f, vector3(0, 0, 0));
    a->AddPosKey(2.0f, vector3(20, 0, 0));
    a->AddEulerKey(0.0f, vector3(0, 0, 0));
    a->AddEulerKey(2.0f, vector3(0, 2, 0));
    zRenderContext rc;

    // Loop takes 2.5 s to 0.5 s, a quarter of the way, and -0.5 s to 1.5 s. Clamp holds just
    // before the last key, which gives 19.99, and at the first key for negative times.
    struct { float time; int loop; float x; } cases[] = {
        { 0.5f, zAnimator::Loop, 5.0f },
        { 2.5f, zAnimator::Loop, 5.0f },
        { 2.5f, zAnimator::Clamp, 19.99f },
        { -0.5f, zAnimator::Loop, 15.0f },
        { -0.5f, zAnimator::Clamp, 0.0f },
    };
    for (const auto& c : cases)
    {
        a->SetLoopType(c.loop);
        this->SetTime(rc, c.time);
        a->Animate(node, &rc);
        EXPECT_NEAR(c.x, node->GetPosition().x, 1e-4f) << c.time << " loop " << c.loop;
        EXPECT_NEAR(c.x / 10.0f, node->GetEuler().y, 1e-4f);
        EXPECT_TRUE(node->GetTransform().iseulerrotation());
    }

    // only scale keys: position, rotation and the Euler flag stay
    zTransformNode* other = this->Node("/other");
    other->SetPosition(vector3(7, 8, 9));
    // Setting a quaternion takes the node out of euler mode. The animator has no euler keys, so
    // the flag must still be off after Animate.
    other->SetQuat(quaternion(0, 0.6f, 0, 0.8f));
    zTransformAnimator* s = (zTransformAnimator*)this->ks->New("ztransformanimator", "/other/anim");
    s->AddScaleKey(0.0f, vector3(1, 1, 1));
    s->AddScaleKey(1.0f, vector3(3, 3, 3));
    this->SetTime(rc, 0.5f);
    s->Animate(other, &rc);
    // Halfway between the scales 1 and 3.
    EXPECT_FLOAT_EQ(2.0f, other->GetScale().y);
    EXPECT_FLOAT_EQ(7.0f, other->GetPosition().x);
    EXPECT_FLOAT_EQ(0.6f, other->GetQuat().y);
    EXPECT_FALSE(other->GetTransform().iseulerrotation());

    // a missing channel animates at time 0; one key is no animation
    zRenderContext empty;
    a->Animate(node, &empty);
    EXPECT_FLOAT_EQ(0.0f, node->GetPosition().x);
    // A key array needs two keys before it yields a value, so the single position key must not
    // move the node from 1, 1, 1 to 5, 5, 5.
    zTransformAnimator* one = (zTransformAnimator*)this->ks->New("ztransformanimator", "/one");
    one->AddPosKey(0.0f, vector3(5, 5, 5));
    node->SetPosition(vector3(1, 1, 1));
    one->Animate(node, &rc);
    EXPECT_FLOAT_EQ(1.0f, node->GetPosition().x);
}

TEST_F(Animators, TransformAnimatorRunsThroughItsNodesAnimatorList)
{
    zTransformNode* node = this->Node("/node");
    zTransformAnimator* a = (zTransformAnimator*)this->ks->New("ztransformanimator", "/node/anim");
    a->AddPosKey(0.0f, vector3(0, 0, 0));
    a->AddPosKey(1.0f, vector3(0, 10, 0));
    // The name is relative to the node, so this refers to /node/anim.
    node->AddAnimator("anim");
    zRenderContext rc;
    this->SetTime(rc, 0.25f);
    // InvokeAnimators runs the animators of the given type only. The shader pass has to leave the
    // node alone; the transform pass then moves it to a quarter of 10.
    node->InvokeAnimators(zAnimator::Shader, &rc);
    EXPECT_FLOAT_EQ(0.0f, node->GetPosition().y);
    node->InvokeAnimators(zAnimator::Transform, &rc);
    EXPECT_FLOAT_EQ(2.5f, node->GetPosition().y);
}

TEST_F(Animators, TransformCurveAnimatorSavesNameAndGroup)
{
    // Name and group are stored as given and are not compared with a file when they are set. Both
    // are saved even with their defaults, the empty name and group 0.
    const SaveCase cases[] = {
        { "empty name is written", "",
          ".setchannel \"time\"\n.setlooptype \"loop\"\n.setanimation \"\"\n.setanimationgroup 0\n" },
        { "a group the file may not have is kept", ".setanimation anims:walk.zanim2; .setanimationgroup 7",
          ".setchannel \"time\"\n.setlooptype \"loop\"\n.setanimation \"anims:walk.zanim2\"\n.setanimationgroup 7\n" },
    };
    this->RunTable("ztransformcurveanimator", cases, sizeof(cases) / sizeof(cases[0]));
}

TEST_F(Animators, TransformCurveAnimatorPlaysOneGroupSharingTheFile)
{
    this->Write("two.zanim2", TwoKeys);
    zTransformNode* node = this->Node("/node");
    // Puts the node into euler mode first, so that the check after Animate shows that the animator
    // switched it to a quaternion.
    node->SetEuler(vector3(1, 0, 0));
    auto* a = (zTransformCurveAnimator*)this->ks->New("ztransformcurveanimator", "/node/a");
    auto* b = (zTransformCurveAnimator*)this->ks->New("ztransformcurveanimator", "/node/b");
    a->SetAnimation("tst:two.zanim2");
    b->SetAnimation("tst:two.zanim2");
    zRenderContext rc;
    this->SetTime(rc, 0.5f);
    a->Animate(node, &rc);  // loads lazily
    EXPECT_TRUE(a->AreResourcesValid());
    // 0.5 s is halfway between the two keys: x is 1 of 2, the scale is 2 between 1 and 3, and the
    // quarter turn is halved to 45 degrees, whose quaternion has the sine and cosine of 22.5
    // degrees.
    EXPECT_FLOAT_EQ(1.0f, node->GetPosition().x);
    EXPECT_FLOAT_EQ(2.0f, node->GetScale().z);
    EXPECT_FALSE(node->GetTransform().iseulerrotation());
    quaternion q = node->GetQuat();
    EXPECT_NEAR(0.38268343f, q.y, 1e-5f);
    EXPECT_NEAR(0.9238795f, q.w, 1e-5f);

    // the second animator finds the same, already loaded resource
    zResourceServer* rs = zResourceServer::Instance();
    // Resources are shared by name and type. Only the first animator has loaded so far; the count
    // must stay at 1 when the second one loads the same file.
    EXPECT_EQ(1, rs->GetNumResources(zResource::Animation));
    b->LoadResources();
    EXPECT_EQ(1, rs->GetNumResources(zResource::Animation));
    zAnimation* shared = (zAnimation*)rs->FindResource("tst:two.zanim2", zResource::Animation);
    ASSERT_NE(nullptr, shared);
    // One reference for each animator. FindResource adds none, so the pointer held here must not
    // be released.
    EXPECT_EQ(2, shared->GetRefCount());
    // Gives back one reference only. The animation stays loaded as long as the second animator
    // holds it.
    a->UnloadResources();
    EXPECT_TRUE(shared->IsLoaded());
    EXPECT_EQ(1, shared->GetRefCount());

    // the group's own loop type holds: clamped past the end
    this->SetTime(rc, 9.0f);
    // The group clamps although the animator's own loop type is still the default, loop. Unlike
    // the key arrays, the clamped group ends exactly on its last key, so x is 2.
    b->Animate(node, &rc);
    EXPECT_FLOAT_EQ(2.0f, node->GetPosition().x);
    // an euler setter switches the node back to euler angles
    node->SetEuler(vector3(0, 0, 0));
    EXPECT_TRUE(node->GetTransform().iseulerrotation());
}

TEST_F(Animators, TransformCurveAnimatorWithoutUsableAnimationLeavesTheNode)
{
    this->Write("two.zanim2", TwoKeys);
    // Declares one group and two keys but contains neither, so the reader refuses it.
    this->Write("bad.zanim2", "type zanim2\nnumgroups 1\nnumkeys 2\n");
    zTransformNode* node = this->Node("/node");
    node->SetPosition(vector3(4, 4, 4));
    zRenderContext rc;
    this->SetTime(rc, 0.5f);
    // Covers an empty name, a file that is not there, a malformed one, and group numbers on both
    // sides of the only group, 0.
    struct { const char* file; int group; } cases[] = {
        { "", 0 }, { "tst:missing.zanim2", 0 }, { "tst:bad.zanim2", 0 }, { "tst:two.zanim2", 1 }, { "tst:two.zanim2", -1 },
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        auto* a = (zTransformCurveAnimator*)this->ks->New("ztransformcurveanimator", ("/node/a" + std::to_string(n++)).c_str());
        a->SetAnimation(c.file);
        a->SetAnimationGroup(c.group);
        // Loading counts as successful even if no animation came out of it. An unusable file
        // therefore costs the movement alone: Animate returns and the node keeps its position.
        EXPECT_TRUE(a->LoadResources());
        EXPECT_TRUE(a->AreResourcesValid());
        a->Animate(node, &rc);
        EXPECT_FLOAT_EQ(4.0f, node->GetPosition().x);
    }
    // a failed file leaves no resource behind
    EXPECT_EQ(nullptr, zResourceServer::Instance()->FindResource("tst:bad.zanim2", zResource::Animation));
}

}  // namespace animators_test
