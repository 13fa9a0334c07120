//------------------------------------------------------------------------------
//  Characters: skeletons, the clip scheduler, mixing clips into poses, the
//  per-frame evaluation cache, hotspots and the skin animator.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include <cmath>
#include "engine/anim2/zanimationserver.h"
#include "engine/anim2/zmemoryanimation.h"
#include "engine/anim2/zskinanimator.h"
#include "engine/character/zcharacter2.h"
#include "engine/resource/zresourceserver.h"
#include "engine/scene/zrendercontext.h"
#include "engine/variable/zvariableserver.h"
#include "support/nodecmdsfixture.h"

// kept to this file: the test files are compiled in batches
namespace character_test
{

namespace
{
using TestSupport::SaveCase;

// Two joints, four one-frame groups of constant curves (translation,
// rotation, scale per joint; the flag after -1 says whether it is animated).
// 0: j0 at x 10, j1 up 1. 1: j0 at x 20, j1's translation not animated, j1
// turned 90 degrees about z. 2 and 3: only j1's rotation is animated; the
// other curves hold values that must never show.
const char* Mix =
    "type zanim2\nnumgroups 4\nnumkeys 0\n"
    "group 6 0 1 1 1 0 repeat\n"
    "curve linear -1 1 10 0 0 0\ncurve quat -1 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n"
    "curve linear -1 1 0 1 0 0\ncurve quat -1 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n"
    "group 6 0 1 1 1 0 repeat\n"
    "curve linear -1 1 20 0 0 0\ncurve quat -1 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n"
    "curve linear -1 0 0 5 0 0\ncurve quat -1 1 0 0 0.70710677 0.70710677\ncurve linear -1 1 1 1 1 0\n"
    "group 6 0 1 1 1 0 repeat\n"
    "curve linear -1 0 30 0 0 0\ncurve quat -1 0 0 0 0 1\ncurve linear -1 0 2 2 2 0\n"
    "curve linear -1 0 0 7 0 0\ncurve quat -1 1 0 0 0.70710677 0.70710677\ncurve linear -1 0 3 3 3 0\n"
    "group 6 0 1 1 1 0 repeat\n"
    "curve linear -1 0 40 0 0 0\ncurve quat -1 0 0 0 0 1\ncurve linear -1 0 4 4 4 0\n"
    "curve linear -1 0 0 8 0 0\ncurve quat -1 1 0 0 0.70710677 0.70710677\ncurve linear -1 0 5 5 5 0\n";

// one joint moving x 0..4 over four keys of 0.5 s, clamped
const char* Walk =
    "type zanim2\nnumgroups 1\nnumkeys 4\n"
    "group 3 0 4 1 0.5 0 clamp (Hotspot=step#5,10>land#12)\n"
    "curve linear 0 1 0 0 0 0\ncurve quat -1 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n"
    "key 0 0 0 0\nkey 1 0 0 0\nkey 2 0 0 0\nkey 4 0 0 0\n";

// The fixture writes both animation texts to files read back through the tst: assign. A test
// builds a skin animator on one of them with Animator(), which loads it, and then a character on
// that animator with Character(), which needs the loaded animation. Tests that check only the
// skeleton or the scheduler do without the fixture.
class Characters : public TestSupport::NodeCmdsFixture
{
protected:
    void SetUp() override
    {
        // The base goes first: the lines below work through its ks and Write().
        NodeCmdsFixture::SetUp();
        this->vs = (zVariableServer*)this->ks->New("zvariableserver", "/sys/servers/variable");
        this->ks->New("zresourceserver", "/sys/servers/resource");
        this->ks->New("zanimationserver", "/sys/servers/anim");
        this->Write("mix.zanim2", Mix);
        this->Write("walk.zanim2", Walk);
    }
    void TearDown() override
    {
        // Characters are made with new and not by the kernel server, so nothing else drops them.
        // They go before the base fixture takes down the objects they were set up on.
        for (zCharacter2* c : this->chars)
            c->Release();
        NodeCmdsFixture::TearDown();
    }
    /// a skin animator of two joints (j1 above j0) on an animation file
    zSkinAnimator* Animator(const char* path, const char* file, int numJoints = 2)
    {
        zSkinAnimator* a = (zSkinAnimator*)this->ks->New("zskinanimator", path);
        a->SetAnim(file);
        a->BeginJoints(numJoints);
        // The rest position x 0.5 matches none of the x values in the clips (10, 20, 30, 40), so a
        // test can tell a joint at rest from one that took a clip's value.
        a->SetJoint(0, -1, vector3(0.5f, 0, 0), quaternion(), vector3(1, 1, 1), "root");
        // The joint count has to fit the file, at three curves per joint: the six curves of
        // mix.zanim2 serve two joints, the three of walk.zanim2 one.
        if (numJoints > 1)
            a->SetJoint(1, 0, vector3(0, 1, 0), quaternion(), vector3(1, 1, 1), "top");
        // Comes after SetAnim, as it loads the file named there. For a file that is missing it
        // leaves GetAnimation() at null, and the animator is still returned.
        a->LoadResources();
        return a;
    }
    // The fixture keeps the reference that new gave, so a test must not release the character
    // itself. If Setup fails, the test is marked failed but goes on with the character.
    zCharacter2* Character(zSkinAnimator* a)
    {
        zCharacter2* c = new zCharacter2;
        EXPECT_TRUE(c->Setup(a, a->GetAnimation()));
        this->chars.push_back(c);
        return c;
    }
    zVariableServer* vs = 0;
    std::vector<zCharacter2*> chars;
};

// Compares by component within a tolerance, the wanted value first. A failure is reported at a
// line of this helper, so the call it came from has to be found by the values.
void
ExpectVec(const vector3& want, const vector3& got, float tol = 1e-5f)
{
    EXPECT_NEAR(want.x, got.x, tol);
    EXPECT_NEAR(want.y, got.y, tol);
    EXPECT_NEAR(want.z, got.z, tol);
}
} // namespace

TEST(CharSkeleton, JointsEvaluateAgainstTheirParents)
{
    zCharSkeletonTemplate t;
    // A skeleton of no joints is refused, and the refusal does not spoil the valid call that
    // follows.
    ASSERT_FALSE(t.BeginJoints(0));
    ASSERT_TRUE(t.BeginJoints(3));
    // child listed before its parent
    EXPECT_TRUE(t.SetJoint(1, -1, vector3(1, 2, 3), quaternion(), vector3(2, 2, 2), "root"));
    EXPECT_TRUE(t.SetJoint(0, 1, vector3(0, 1, 0), quaternion(), vector3(1, 1, 1), "child"));
    // A rotation of 90 degrees about z: sin 45 and cos 45 are both 0.7071.
    EXPECT_TRUE(t.SetJoint(2, 0, vector3(0, 1, 0), quaternion(0, 0, 0.70710677f, 0.70710677f), vector3(1, 1, 1), "tip"));
    // refused: a repeated name, a parent outside, the joint itself, an index outside
    EXPECT_FALSE(t.SetJoint(2, -1, vector3(), quaternion(), vector3(1, 1, 1), "root"));
    // With three joints a parent may be -1 (none) or 0 to 2, so 3 is the first index outside.
    EXPECT_FALSE(t.SetJoint(2, 3, vector3(), quaternion(), vector3(1, 1, 1), "x"));
    EXPECT_FALSE(t.SetJoint(2, 2, vector3(), quaternion(), vector3(1, 1, 1), "x"));
    EXPECT_FALSE(t.SetJoint(3, -1, vector3(), quaternion(), vector3(1, 1, 1), "x"));
    // Index 2 still answers to "tip": the refused calls above, three of them aimed at this joint,
    // did not overwrite it.
    EXPECT_EQ(2, t.GetJointIndexByName("tip"));
    EXPECT_EQ(-1, t.GetJointIndexByName("nothing"));

    zCharSkeleton s;
    s.Setup(&t);
    // Root is index 1 and child is index 0, so an evaluation that simply ran through the indices
    // would reach the child before its parent's matrix was ready.
    zCharJoint& root = s.GetJointAt(1);
    zCharJoint& child = s.GetJointAt(0);
    // Root gets the same translation and scale as in its template, which is why its skin matrix
    // must come out as identity below.
    root.SetTranslate(vector3(1, 2, 3));
    root.SetScale(vector3(2, 2, 2));
    child.SetTranslate(vector3(0, 1, 0));
    // The matrices are read only after this call; the setters above give just the local pose.
    s.Evaluate();
    // the root: rows scaled by 2, translation t; at its bind pose the skin matrix is identity
    EXPECT_FLOAT_EQ(2.0f, root.GetMatrix().m[0][0]);
    ExpectVec(vector3(1, 2, 3), root.GetMatrix().pos_component());
    EXPECT_TRUE(root.GetSkinMatrix().isequal(matrix44(), 1e-5f));
    // the child's position is doubled by the parent's scale, its own rows are not
    ExpectVec(vector3(1, 4, 3), child.GetMatrix().pos_component());
    // Scale moves the children but is not handed on to them: y becomes 2 + 2 x 1 = 4, while the
    // child's own row keeps length 1.
    EXPECT_FLOAT_EQ(1.0f, child.GetMatrix().m[1][1]);
    // a zero rotation is the identity
    child.SetRotate(quaternion(0, 0, 0, 0));
    EXPECT_FLOAT_EQ(1.0f, child.GetRotate().w);

    // a locked matrix no longer follows the pose; the skin matrix still follows it
    matrix44 fixed;
    fixed.translate(vector3(9, 9, 9));
    child.SetMatrix(fixed);
    // Set after the lock on purpose: were the lock ignored, the matrix would move away from (9, 9,
    // 9).
    child.SetTranslate(vector3(5, 5, 5));
    s.Evaluate();
    ExpectVec(vector3(9, 9, 9), child.GetMatrix().pos_component());
    // Skinning first takes a vertex out of the bind pose and then into the current matrix, hence
    // the inverse on the left. The current matrix is here the locked one.
    matrix44 expect = t.GetJointAt(0).invPoseMatrix * fixed;
    EXPECT_TRUE(child.GetSkinMatrix().isequal(expect, 1e-5f));
}

// Builds the same chain of two joints twice with the indices swapped, poses both alike and expects
// equal matrices for the joint named "c".
TEST(CharSkeleton, OrderOfJointsDoesNotChangeTheResult)
{
    zCharSkeletonTemplate a, b;
    a.BeginJoints(2);
    // The quaternion has unit length (0.36 + 0.64 = 1) and turns about y, so it moves the offset
    // of neither joint; it shows in the rows of the matrices.
    a.SetJoint(0, -1, vector3(0, 0, 1), quaternion(0, 0.6f, 0, 0.8f), vector3(1, 1, 1), "p");
    a.SetJoint(1, 0, vector3(0, 2, 0), quaternion(), vector3(1, 1, 1), "c");
    b.BeginJoints(2);
    b.SetJoint(1, -1, vector3(0, 0, 1), quaternion(0, 0.6f, 0, 0.8f), vector3(1, 1, 1), "p");
    b.SetJoint(0, 1, vector3(0, 2, 0), quaternion(), vector3(1, 1, 1), "c");
    zCharSkeleton sa, sb;
    sa.Setup(&a);
    sb.Setup(&b);
    for (zCharSkeleton* s : { &sa, &sb })
    {
        // p is the parent's index in this skeleton, 0 in sa and 1 in sb; 1 - p is then the
        // child's.
        int p = (s == &sa) ? 0 : 1;
        s->GetJointAt(p).SetTranslate(vector3(0, 0, 1));
        s->GetJointAt(p).SetRotate(quaternion(0, 0.6f, 0, 0.8f));
        s->GetJointAt(1 - p).SetTranslate(vector3(0, 2, 0));
        s->Evaluate();
    }
    EXPECT_TRUE(sa.GetJointAt(1).GetMatrix().isequal(sb.GetJointAt(0).GetMatrix(), 1e-6f));
    // The pose equals the bind pose, so the skin matrix must be identity for the child too,
    // through the whole chain.
    EXPECT_TRUE(sa.GetJointAt(1).GetSkinMatrix().isequal(matrix44(), 1e-5f));
}

TEST(ClipScheduler, FadesLoopsLayersAndClipTimes)
{
    zAnimClipScheduler s;
    // Four clips make 0 to 3 the valid indices; the refusals at the end of the test use 4, 9 and
    // -1.
    s.BeginClips(4);
    // the fade example: 0.5 s from weight 0 at time 10
    ASSERT_TRUE(s.SetClip(0, 0.0f, 0.0f, 5.0f, 0.5f, 0.5f, 0, zAnimClipScheduler::Repeat));
    EXPECT_TRUE(s.StartFade(0, 10.0f, zAnimClipScheduler::FadingIn, 1.0f));
    // At 10.25 half of the 0.5 s has passed, so the weight is 0.5. At 10.49 a straight ramp would
    // give 0.98, but the table wants 1.0 and state 0: a fade with only a sliver left is finished
    // at once.
    struct { float time, weight; int state; } fade[] = {
        { 10.0f, 0.0f, 1 }, { 10.25f, 0.5f, 1 }, { 10.49f, 1.0f, 0 }, { 11.0f, 1.0f, 0 },
    };
    for (const auto& f : fade)
    {
        // The rows stand in order of time, since each Update carries on from the fade state that
        // the one before left.
        s.Update(f.time);
        EXPECT_NEAR(f.weight, s.GetClip(0).weight, 1e-5f) << f.time;
        EXPECT_EQ(f.state, s.GetClip(0).fadeState) << f.time;
        EXPECT_EQ(1, s.GetNumActiveClips()) << "a clip fading in from 0 is active at once";
    }

    // two loops of one second with a quarter-second fade out end at 2.0
    s.SetClip(1, 1.0f, 2.0f, 1.0f, 0.25f, 0.0f, 1, zAnimClipScheduler::Repeat);
    // Update takes an absolute time, so going back from 11.0 to 1.7 is allowed. Clip 0 has
    // finished its fade and keeps weight 1.
    s.Update(1.7f);
    EXPECT_EQ(0, s.GetClip(1).fadeState);
    // The fade starts at the end less its length: 2 x 1.0 - 0.25 = 1.75.
    s.Update(1.75f);
    EXPECT_EQ(zAnimClipScheduler::FadingOut, s.GetClip(1).fadeState);
    // Half way through the fade: 0.125 of 0.25 s is gone, which leaves weight 0.5.
    s.Update(1.875f);
    EXPECT_NEAR(0.5f, s.GetClip(1).weight, 1e-5f);
    s.Update(2.0f);
    EXPECT_FLOAT_EQ(0.0f, s.GetClip(1).weight);
    s.Update(2.1f);
    // The clip that is left is clip 0; clip 1 is no longer active once its end has passed.
    EXPECT_EQ(1, s.GetNumActiveClips());

    // clip times: clamped clips hold their real last frame at any time factor
    s.SetClip(2, 0.5f, 0.0f, 2.0f, 0.0f, 0.0f, 2, zAnimClipScheduler::Clamp);
    EXPECT_FLOAT_EQ(1.5f, s.GetClipTime(2, 1.5f, false, true));
    EXPECT_FLOAT_EQ(2.0f, s.GetClipTime(2, 3.0f, false, true));
    s.EditClip(2).timeFactor = 2.0f;
    // The factor is applied before the clamp: 0.9 x 2 = 1.8 lies inside the 2 s clip, while 1.5 x
    // 2 = 3.0 on the next line is held at 2.0.
    EXPECT_FLOAT_EQ(1.8f, s.GetClipTime(2, 0.9f, false, true));
    EXPECT_FLOAT_EQ(2.0f, s.GetClipTime(2, 1.5f, false, true));
    // Same clip and same time as the line above, but with the two flags swapped the answer is 1.0
    // and not 2.0, so a caller must not mix them up.
    EXPECT_FLOAT_EQ(1.0f, s.GetClipTime(2, 1.5f, true, false));
    s.EditClip(2).timeFactor = 0.5f;
    EXPECT_FLOAT_EQ(1.5f, s.GetClipTime(2, 3.0f, false, true));
    // 9 x 0.5 = 4.5 is past the end and held at 2.0, whereas 3 x 0.5 = 1.5 above is not.
    EXPECT_FLOAT_EQ(2.0f, s.GetClipTime(2, 9.0f, false, true));
    s.SetClip(3, 0.5f, 0.0f, 2.0f, 0.0f, 0.0f, 3, zAnimClipScheduler::Repeat);
    // A repeating clip's time comes back unwrapped: 7.0, although the clip lasts 2 s.
    EXPECT_FLOAT_EQ(7.0f, s.GetClipTime(3, 7.0f, false, true));
    // A fixed time overrides the time passed in, here 7.0.
    s.EditClip(3).fixedTime = 0.3f;
    EXPECT_FLOAT_EQ(0.3f, s.GetClipTime(3, 7.0f, false, true));

    // bad indices and weights change nothing
    EXPECT_FALSE(s.SetClip(4, 0.5f, 0, 1, 0, 0, 0, 0));
    // Weights above 1 are refused even where the index is valid.
    EXPECT_FALSE(s.SetClip(0, 1.5f, 0, 1, 0, 0, 0, 0));
    EXPECT_FALSE(s.SetClip(-1, 0.5f, 0, 1, 0, 0, 0, 0));
    EXPECT_FALSE(s.StartFade(9, 0.0f, 1, 1.0f));
}

// Gives the clips start times that disagree with both their indices and their layers, so that each
// part of the sort order shows.
TEST(ClipScheduler, ActiveOrderIsLayerThenStartTime)
{
    zAnimClipScheduler s;
    s.BeginClips(3);
    for (int i = 0; i < 3; i++)
        s.SetClip(i, 1.0f, 0, 1, 0, 0, i, zAnimClipScheduler::Repeat);
    // Clip 0 starts first of all but sits in the higher layer, so it must still come last. Clips 1
    // and 2 share the lower layer, where start times 2.0 and 1.0 put clip 2 before clip 1.
    s.SetClipLayer(0, 1);
    s.EditClip(0).startTime = 0.0f;
    s.EditClip(1).startTime = 2.0f;
    s.EditClip(2).startTime = 1.0f;
    // Later than all three start times. Clip 0 lasts 1 s and is still active at 3.0, because a
    // third argument of 0 to SetClip sets no end.
    s.Update(3.0f);
    ASSERT_EQ(3, s.GetNumActiveClips());
    EXPECT_EQ(2, s.GetActiveClipAt(0));
    EXPECT_EQ(1, s.GetActiveClipAt(1));
    EXPECT_EQ(0, s.GetActiveClipAt(2));
}

// Later clips are laid over earlier ones by their weight, one curve at a time. Curves marked as
// not animated leave the result so far as it is.
TEST_F(Characters, MixesActiveClipsInOrder)
{
    zSkinAnimator* a = this->Animator("/a", "tst:mix.zanim2");
    zCharacter2* c = this->Character(a);
    zAnimClipScheduler& s = c->GetClipScheduler();
    // No clips were declared on the animator, so the character has one for each of the file's four
    // groups.
    ASSERT_EQ(4, s.GetNumClips());
    s.SetClipWeight(0, 1.0f);
    s.SetClipWeight(1, 0.25f);
    // Starting later puts clip 1 after clip 0 in the mix. The other way round, clip 0 with its
    // weight of 1 would cover it entirely.
    s.EditClip(1).startTime = 1.0f;
    c->EvaluateSkeleton(2.0f, 1, false);
    const zCharJoint& j0 = c->GetSkeleton().GetJointAt(0);
    const zCharJoint& j1 = c->GetSkeleton().GetJointAt(1);
    // 0.75 x 10 + 0.25 x 20
    EXPECT_FLOAT_EQ(12.5f, j0.GetTranslate().x);
    // not animated in the later clip: the earlier clip's value whatever the weight
    ExpectVec(vector3(0, 1, 0), j1.GetTranslate());
    // a quarter of the quarter turn, by slerp
    EXPECT_NEAR(std::sin(3.14159265f / 16.0f), j1.GetRotate().z, 1e-5f);
    // the child's world position follows the parent
    ExpectVec(vector3(12.5f, 1, 0), j1.GetMatrix().pos_component());
}

TEST_F(Characters, TwoCharactersWithDisjointCurvesNeverLeakPoses)
{
    // Two animators on one file, so the characters could share the animation's data while their
    // poses must stay apart.
    zCharacter2* first = this->Character(this->Animator("/a", "tst:mix.zanim2"));
    zCharacter2* second = this->Character(this->Animator("/b", "tst:mix.zanim2"));
    first->GetClipScheduler().SetClipWeight(0, 1.0f);
    first->GetClipScheduler().SetClipWeight(1, 0.5f);
    // The first character is evaluated before the second, so that values left over in any shared
    // store would turn up in the second one's pose.
    first->EvaluateSkeleton(1.0f, 1, false);
    // Half way from 10 to 20, a value the second character must not show.
    EXPECT_FLOAT_EQ(15.0f, first->GetSkeleton().GetJointAt(0).GetTranslate().x);
    // the second plays clips 2 and 3, which animate only the top joint's rotation
    second->GetClipScheduler().SetClipWeight(2, 1.0f);
    // Both clips hold the same quarter turn, so mixing them at any weight gives 0.7071 again.
    second->GetClipScheduler().SetClipWeight(3, 0.5f);
    second->EvaluateSkeleton(1.0f, 1, false);
    const zCharJoint& j0 = second->GetSkeleton().GetJointAt(0);
    const zCharJoint& j1 = second->GetSkeleton().GetJointAt(1);
    ExpectVec(vector3(0.5f, 0, 0), j0.GetTranslate());  // rest, not 15, 30 or 40
    // Rest scale, not the 2 or 4 which the unanimated curves of groups 2 and 3 hold for this
    // joint.
    ExpectVec(vector3(1, 1, 1), j0.GetScale());
    ExpectVec(vector3(0, 1, 0), j1.GetTranslate());
    EXPECT_NEAR(0.70710677f, j1.GetRotate().z, 1e-5f);
}

// Counts evaluations to tell a cached answer from a new one. The frame id, the force flag and
// edits to the clips decide which it is, so the order of the calls below matters.
TEST_F(Characters, EvaluatesOncePerFrameUnlessForcedOrChanged)
{
    zSkinAnimator* a = this->Animator("/a", "tst:walk.zanim2", 1);
    zCharacter2* c = this->Character(a);
    // nothing plays at first: clip 0's pose at time 0, and a single clip stays on
    c->EvaluateSkeleton(0.75f, 1, false);
    // The time passed was 0.75, which would give 1.5; with nothing playing it is not used.
    EXPECT_FLOAT_EQ(0.0f, c->GetSkeleton().GetJointAt(0).GetTranslate().x);
    EXPECT_FLOAT_EQ(1.0f, c->GetClipScheduler().GetClip(0).weight);
    EXPECT_EQ(1, c->GetNumEvaluations());
    // Same frame id and nothing changed: the call returns without evaluating.
    c->EvaluateSkeleton(0.75f, 1, false);
    EXPECT_EQ(1, c->GetNumEvaluations());
    // Only the frame id differs from the call before. Clip 0 now has weight 1 and plays: 0.75 /
    // 0.5 = 1.5 keys, half way between x 1 and x 2.
    c->EvaluateSkeleton(0.75f, 2, false);
    EXPECT_FLOAT_EQ(1.5f, c->GetSkeleton().GetJointAt(0).GetTranslate().x);
    EXPECT_EQ(2, c->GetNumEvaluations());
    // forced: evaluated again, and the frame id stays, so frame 2 is still cached
    c->EvaluateSkeleton(1.25f, 3, true);
    // 1.25 / 0.5 = 2.5 keys, half way between x 2 and x 4.
    EXPECT_FLOAT_EQ(3.0f, c->GetSkeleton().GetJointAt(0).GetTranslate().x);
    c->EvaluateSkeleton(1.25f, 2, false);
    // Three counts the forced evaluation; the call for frame 2 after it added none. That call
    // therefore leaves the pose of time 1.25 in place.
    EXPECT_EQ(3, c->GetNumEvaluations());
    // a change after the evaluation counts within the frame
    c->GetClipScheduler().EditClip(0).timeOffset = 0.5f;
    // Frame 2 again, yet evaluated, because the clip was edited. Time 0.5 plus offset 0.5 is 1.0,
    // which is key 2 with x 2.
    c->EvaluateSkeleton(0.5f, 2, false);
    EXPECT_EQ(4, c->GetNumEvaluations());
    EXPECT_FLOAT_EQ(2.0f, c->GetSkeleton().GetJointAt(0).GetTranslate().x);
    // the clamped group holds its last key
    c->EvaluateSkeleton(9.0f, 5, false);
    EXPECT_FLOAT_EQ(4.0f, c->GetSkeleton().GetJointAt(0).GetTranslate().x);
    // switched off, nothing changes
    zCharacter2::SetGlobalAnimEnabled(false);
    c->EvaluateSkeleton(0.0f, 6, false);
    // The switch is static and would stop the characters of later tests as well, so it is turned
    // on again before anything is checked.
    zCharacter2::SetGlobalAnimEnabled(true);
    // Frame 6 was new, so without the switch this would be 6.
    EXPECT_EQ(5, c->GetNumEvaluations());
    EXPECT_FLOAT_EQ(4.0f, c->GetSkeleton().GetJointAt(0).GetTranslate().x);
}

TEST_F(Characters, HotspotsOfGroupsAndActiveClips)
{
    zSkinAnimator* a = this->Animator("/a", "tst:walk.zanim2", 1);
    // A reference into the loaded animation itself: changing loopType through it changes what a
    // character on this file sees.
    zAnimation::Group& g = a->GetAnimation()->GetGroupAt(0);
    // The text "step#5,10>land#12" gives three entries, as a name may carry several marks
    // separated by commas.
    ASSERT_EQ(3u, g.hotspots.size());
    // Marks are turned into seconds at 25 to the second: 5 / 25 = 0.2, 10 / 25 = 0.4 and 12 / 25 =
    // 0.48.
    EXPECT_FLOAT_EQ(0.2f, (float)g.hotspots[0].time);
    EXPECT_STREQ("step", g.hotspots[0].names[0].Get());
    EXPECT_FLOAT_EQ(0.4f, (float)g.hotspots[1].time);
    EXPECT_FLOAT_EQ(0.48f, (float)g.hotspots[2].time);
    EXPECT_STREQ("land", g.hotspots[2].names[0].Get());

    // windows on the 2-second group: plain, empty, and wrapping
    struct { double from, to; int loop; int count; const char* names; } cases[] = {
        { 0.0, 0.45, zAnimation::Clamp, 2, "step step " },
        { 0.3, 0.3, zAnimation::Clamp, 0, "" },
        { 0.45, 2.25, zAnimation::Repeat, 2, "land step " },
        { 0.45, 2.25, zAnimation::Clamp, 0, "" },
    };
    for (const auto& w : cases)
    {
        // The repeating window from 0.45 to 2.25 runs past the 2 s end: it finds land at 0.48,
        // wraps round to 0.25 and finds step at 0.2.
        g.loopType = w.loop;
        std::vector<zAnimation::HotspotEvent> ev;
        EXPECT_EQ(w.count, g.GetHotspots(w.from, w.to, ev)) << w.from;
        std::string names;
        for (const auto& e : ev)
            names += std::string(e.name.Get()) + " ";
        // The joined names check the order of the events as well as which ones were found.
        EXPECT_EQ(w.names, names) << w.from;
    }
    // The loop changed the shared group; it goes back to the file's own setting before a character
    // is built on it.
    g.loopType = zAnimation::Clamp;

    // the character reports the active clips' hotspots with their weights
    zCharacter2* c = this->Character(a);
    c->GetClipScheduler().SetClipWeight(0, 0.5f);
    // Evaluated first so that the clip with its new weight is active when the hotspots are asked
    // for.
    c->EvaluateSkeleton(0.0f, 1, false);
    std::vector<zAnimation::HotspotEvent> ev;
    // Of the marks at 0.2, 0.4 and 0.48 only 0.4 lies between 0.3 and 0.45.
    EXPECT_EQ(1, c->GetHotspots(0.3, 0.45, ev));
    ASSERT_EQ(1u, ev.size());
    EXPECT_FLOAT_EQ(0.5f, ev[0].weight);
}

TEST_F(Characters, MalformedHotspotsRefuseTheFile)
{
    // Pairs of the hotspot text put into the file and the message its loading must give. The
    // messages are matched letter by letter.
    const char* cases[][2] = {
        { "a#1#2", "Hotspot has wrong format! Hotspot: 'a#1#2'" },
        { "a#,", "Hotspot 'a' has not time!" },
        { "a#1x", "Invalid Hotspot time '1x' on Hotpsot 'a' float expected!" },
        { "a#--1", "Invalid Hotspot time '--1' on Hotpsot 'a' float expected!" },
    };
    int n = 0;
    for (const auto& c : cases)
    {
        std::string name = "h" + std::to_string(n++) + ".zanim2";
        // The group has no curves and the file no keys, which leaves the hotspot text as the one
        // thing that varies between the cases.
        this->Write(name, std::string("type zanim2\nnumgroups 1\nnumkeys 0\ngroup 0 0 1 1 1 0 clamp (Hotspot=") +
                              c[0] + ")\n");
        // n was raised when the file name was made, so h0.zanim2 is loaded by /h1 and so on; both
        // are new in every round.
        zMemoryAnimation* anim = (zMemoryAnimation*)this->ks->New("zmemoryanimation", ("/h" + std::to_string(n)).c_str());
        anim->SetFilename(("tst:" + name).c_str());
        EXPECT_FALSE(anim->Load()) << c[0];
        // The message only has to occur somewhere in the error, which may say more around it.
        EXPECT_NE(nullptr, strstr(anim->GetError().Get(), c[1])) << anim->GetError().Get();
        // The group line was already being read when the error came up, but no half-read group may
        // stay behind.
        EXPECT_EQ(0, anim->GetNumGroups());
        anim->Release();
    }
}

TEST_F(Characters, SkinAnimatorSavesJointsAndClips)
{
    // Each case holds a name, the commands to run and the script that saving must give. Joints are
    // saved before clips, because a clip set while there are no joints is refused, as the last
    // case shows: its clip stays unnamed. A refused .setjoint leaves the earlier joint 0 in the
    // output.
    const SaveCase cases[] = {
        { "new animator", "", ".setchannel \"time\"\n.setlooptype \"loop\"\n.setanim \"\"\n" },
        { "joints and clips",
          ".setanim anims:skinned.zax2; .beginjoints 2; .setjoint 0 -1 0 0 0 0 0 0 1 1 1 1 root; "
          ".setjoint 1 0 0 1 0 0 0 0 1 1 1 1 top; .endjoints; .beginclips 2; .setclip 0 0 wave; .setclip 1 1 stretch; "
          ".endclips; .setanimenabled false",
          ".setchannel \"time\"\n.setlooptype \"loop\"\n.setanim \"anims:skinned.zax2\"\n.beginjoints 2\n"
          ".setjoint 0 -1 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000 1.000000 1.000000 1.000000 1.000000 \"root\"\n"
          ".setjoint 1 0 0.000000 1.000000 0.000000 0.000000 0.000000 0.000000 1.000000 1.000000 1.000000 1.000000 \"top\"\n"
          ".endjoints\n.beginclips 2\n.setclip 0 0 \"wave\"\n.setclip 1 1 \"stretch\"\n.endclips\n" },
        { "clips before joints and bad joints are refused",
          ".beginclips 1; .setclip 0 0 early; .beginjoints 1; .setjoint 0 -1 0 0 0 0 0 0 1 1 1 1 \"\"; "
          ".setjoint 0 5 0 0 0 0 0 0 1 1 1 1 far",
          ".setchannel \"time\"\n.setlooptype \"loop\"\n.setanim \"\"\n.beginjoints 1\n"
          ".setjoint 0 -1 0.000000 0.000000 0.000000 0.000000 0.000000 0.000000 1.000000 1.000000 1.000000 1.000000 \"\"\n"
          ".endjoints\n.beginclips 1\n.setclip 0 0 \"\"\n.endclips\n" },
    };
    this->RunTable("zskinanimator", cases, sizeof(cases) / sizeof(cases[0]));
}

// Follows the animation and the characters through their lifetimes: two animators share one
// resource, each render context gets a character of its own, and a file that fails to load gives
// none.
TEST_F(Characters, SkinAnimatorMakesOneCharacterPerContextOnlyOnALoadedAnimation)
{
    zSkinAnimator* a = this->Animator("/a", "tst:walk.zanim2", 1);
    zSkinAnimator* b = this->Animator("/b", "tst:walk.zanim2", 1);
    // Looking the resource up takes no reference, so the count of 2 below is that of the two
    // animators alone.
    zResource* anim = (zResource*)zResourceServer::Instance()->FindResource("tst:walk.zanim2", zResource::Animation);
    ASSERT_NE(nullptr, anim);
    EXPECT_EQ(2, anim->GetRefCount());  // shared: two holders
    a->UnloadResources();
    // Unloading a gives up its hold only; b still uses the animation, so it must stay loaded.
    EXPECT_TRUE(anim->IsLoaded());
    a->LoadResources();
    a->BeginClips(1);
    a->SetClip(0, 0, "walk");
    // Taken from the group in the file: four keys of 0.5 s.
    EXPECT_FLOAT_EQ(2.0f, a->GetClipDuration(0));
    EXPECT_EQ(0, a->GetClipIndexByName("walk"));
    EXPECT_EQ(-1, a->GetClipIndexByName("run"));

    zRenderContext one, two;
    a->RenderContextCreated(&one);
    a->RenderContextCreated(&two);
    zCharacter2* c1 = a->GetCharacter(&one);
    zCharacter2* c2 = a->GetCharacter(&two);
    ASSERT_NE(nullptr, c1);
    // Separate characters keep the pose and the frame cache of one context from being used in the
    // other.
    ASSERT_NE(c1, c2);

    // a node that is no skin shape node gets nothing
    zSceneNode* plain = (zSceneNode*)this->ks->New("ztransformnode", "/plain");
    a->Animate(plain, &one);
    // The node is of the wrong class, so Animate leaves before evaluating, though a character for
    // this context exists.
    EXPECT_EQ(0, c1->GetNumEvaluations());

    // Both contexts are locals of this test, so the animator has to let go of them before they
    // end. c1 and c2 are not used after this.
    a->RenderContextDestroyed(&one);
    a->RenderContextDestroyed(&two);
    EXPECT_EQ(nullptr, a->GetCharacter(&one));

    // an animation that does not load builds no character
    zSkinAnimator* broken = this->Animator("/broken", "tst:missing.zanim2", 1);
    // A missing file still leaves the resources marked as valid, so this flag does not show that
    // there is an animation; GetAnimation() does.
    EXPECT_TRUE(broken->AreResourcesValid());
    EXPECT_EQ(nullptr, broken->GetAnimation());
    zRenderContext three;
    broken->RenderContextCreated(&three);
    EXPECT_EQ(nullptr, broken->GetCharacter(&three));
    // With no character for the context the call must simply return; reaching the end of the test
    // is the check.
    broken->Animate(plain, &three);
    (void)b;
}

}  // namespace character_test
