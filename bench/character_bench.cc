//------------------------------------------------------------------------------
//  Characters: 100 characters of 40 joints, each mixing two clips (every
//  joint's translation and rotation keyed) into its skeleton, one frame
//  per iteration: sampling, mixing and skeleton evaluation.
//------------------------------------------------------------------------------
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <string>
#include "engine/anim2/zanimationserver.h"
#include "engine/anim2/zanimation.h"
#include "engine/anim2/zskinanimator.h"
#include "engine/character/zcharacter2.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"

namespace
{
const int NumJoints = 40;
const int NumCharacters = 100;
const int NumFrames = 30;

// two groups; per joint a keyed translation and rotation and a constant scale
std::string
MakeAnimation()
{
    std::string s = "type zanim2\nnumgroups 2\n";
    // The total must match the key lines written below: 2 groups x 30 frames x 2 keys x 40 joints
    // = 4800.
    s += "numkeys " + std::to_string(2 * NumFrames * 2 * NumJoints) + "\n";
    char line[160];
    for (int g = 0; g < 2; g++)
    {
        // Index of the group's first key: 0 for group 0, 2400 for group 1.
        int base = g * NumFrames * 2 * NumJoints;
        snprintf(line, sizeof(line), "group %d 0 %d %d 0.04 5 repeat\n", 3 * NumJoints, NumFrames, 2 * NumJoints);
        s += line;
        for (int j = 0; j < NumJoints; j++)
        {
            // A joint's two keyed curves name their first key; joint 3 of group 1 gets 2400 + 6 =
            // 2406 for translation and 2407 for rotation. The scale curve has -1 in that place, as
            // it owns no key.
            snprintf(line, sizeof(line), "curve linear %d 1 0 0 0 0\ncurve quat %d 1 0 0 0 1\ncurve linear -1 1 1 1 1 0\n",
                     base + 2 * j, base + 2 * j + 1);
            s += line;
        }
        for (int f = 0; f < NumFrames; f++)
        {
            // Keys are written frame by frame with all joints inside a frame, so a curve's next
            // key lies 2 x 40 = 80 further on, the stride given in the group line. Swapping the
            // two loops would break the indices above.
            for (int j = 0; j < NumJoints; j++)
            {
                // The quaternion (sin a, 0, 0, cos a) always has unit length. Adding g shifts the
                // angle by 0.05, so the two clips differ.
                float a = 0.05f * (float)(f + j + g);
                snprintf(line, sizeof(line), "key 0 %g 0 0\nkey %g 0 0 %g\n", 0.1f + 0.01f * f, std::sin(a), std::cos(a));
                s += line;
            }
        }
    }
    return s;
}

void
BM_CharactersTwoClips(benchmark::State& state)
{
    zKernelServer* ks = new zKernelServer;
    ks->New("zvariableserver", "/sys/servers/variable");
    ks->New("zresourceserver", "/sys/servers/resource");
    ks->New("zanimationserver", "/sys/servers/anim");
    std::string file = std::string(P_tmpdir) + "/halvane_character_bench.zanim2";
    FILE* f = fopen(file.c_str(), "w");
    std::string text = MakeAnimation();
    fwrite(text.data(), 1, text.size(), f);
    // Closed before the animator is given the name, so the whole text is in the file whenever it
    // is read.
    fclose(f);

    zSkinAnimator* animator = (zSkinAnimator*)ks->New("zskinanimator", "/animator");
    animator->SetAnim(file.c_str());
    animator->BeginJoints(NumJoints);
    for (int j = 0; j < NumJoints; j++)
    {
        // Each joint's parent is the one before it and joint 0 gets -1, which makes the skeleton a
        // single chain 40 joints deep.
        animator->SetJoint(j, j - 1, vector3(0, 0.1f, 0), quaternion(), vector3(1, 1, 1), ("j" + std::to_string(j)).c_str());
    }
    animator->LoadResources();
    std::vector<zCharacter2*> characters;
    for (int i = 0; i < NumCharacters; i++)
    {
        zCharacter2* c = new zCharacter2;
        c->Setup(animator, animator->GetAnimation());
        c->GetClipScheduler().SetClipWeight(0, 1.0f);
        c->GetClipScheduler().SetClipWeight(1, 0.5f);
        // Staggered from 0 to 0.99, so the characters do not all mix the same pair of samples.
        c->GetClipScheduler().EditClip(1).startTime = 0.01f * (float)i;
        characters.push_back(c);
    }
    int frame = 0;
    for (auto _ : state)
    {
        frame++;
        for (zCharacter2* c : characters)
        {
            // Time and frame number advance together: the first iteration evaluates at 0.016 with
            // frame 1, the tenth at 0.16 with frame 10.
            c->EvaluateSkeleton(0.016f * (float)frame, frame, false);
        }
        benchmark::DoNotOptimize(characters[0]->GetSkeleton().GetJointAt(NumJoints - 1).GetSkinMatrix());
    }
    // A plain count, not a rate. The reported time covers all 100 characters, so divide it by this
    // for the cost of one.
    state.counters["characters"] = NumCharacters;
    for (zCharacter2* c : characters)
    {
        c->Release();
    }
    // Every character was set up with this animator, so it is released after them.
    animator->Release();
    delete ks;
    remove(file.c_str());
}
BENCHMARK(BM_CharactersTwoClips)->Unit(benchmark::kMicrosecond);
} // namespace
