//------------------------------------------------------------------------------
//  Shader and uv animators: commands saved and reloaded, and what Animate
//  writes into a shader node for a render context's time.
//------------------------------------------------------------------------------
#include <gtest/gtest.h>
#include "engine/anim2/zshaderanimator.h"
#include "engine/anim2/zuvanimator.h"
#include "engine/scene/zabstractshadernode.h"
#include "engine/scene/zrendercontext.h"
#include "engine/variable/zvariableserver.h"
#include "support/nodecmdsfixture.h"

// kept to this file: the test files are compiled in batches
namespace shaderanimators_test
{

namespace
{
using TestSupport::SaveCase;

// Gives each test a fresh shader node and a render context that already carries a time of 0.5. The
// tests create an animator, hand it keys by script or by direct call, run Animate with these two
// objects and read the result back from the node.
class ShaderAnimators : public TestSupport::NodeCmdsFixture
{
protected:
    void SetUp() override
    {
        // Must run first, because the lines below create their objects through the kernel server
        // in ks.
        NodeCmdsFixture::SetUp();
        zVariableServer* vs = (zVariableServer*)this->ks->New("zvariableserver", "/sys/servers/variable");
        this->time = vs->GetVariableHandleByName("time");
        this->node = (zAbstractShaderNode*)this->ks->New("zabstractshadernode", "/shader");
        // Halfway between keys at 0 and 1, so an expected value is the plain midpoint. A test that
        // needs another time sets the variable again.
        this->rc.SetVariable(zVariable(this->time, 0.5f));
    }
    zVariable::Handle time = zVariable::InvalidHandle;
    zAbstractShaderNode* node = 0;
    zRenderContext rc;
};
} // namespace

TEST_F(ShaderAnimators, SaveParameterAndKeys)
{
    const char* head = ".setchannel \"time\"\n.setlooptype \"loop\"\n";
    // Channel and loop type are saved even when no command set them, so the bare head is what an
    // untouched animator writes.
    std::string none = head;
    std::string vec = std::string(head) + ".setparamname \"MatDiffuse\"\n"
                      ".addkey 0.000000 1.000000 2.000000 3.000000 4.000000\n.addkey 1.000000 0.000000 0.000000 0.000000 1.000000\n";
    std::string ints = std::string(head) + ".setparamname \"CullMode\"\n.addkey 0.000000 0\n.addkey 1.000000 3\n";
    // With no parameter set, the setparamname line is left out while the key is still written.
    std::string floats = std::string(head) + ".addkey 0.000000 0.500000\n";
    const SaveCase vectors[] = {
        { "no parameter, no keys", "", none.c_str() },
        { "an unknown name sets none", ".setparamname NoSuchParam", none.c_str() },
        { "setvectorname is setparamname",
          ".setvectorname MatDiffuse; .addkey 0 1 2 3 4; .addkey 1 0 0 0 1", vec.c_str() },
    };
    // The last argument is the number of rows in the table and has to grow with it.
    this->RunTable("zvectoranimator", vectors, 3);
    const SaveCase intCases[] = { { "int keys", ".setparamname CullMode; .addkey 0 0; .addkey 1 3", ints.c_str() } };
    this->RunTable("zintanimator", intCases, 1);
    const SaveCase floatCases[] = { { "float key, no parameter", ".addkey 0 0.5", floats.c_str() } };
    this->RunTable("zfloatanimator", floatCases, 1);

    // Commands that start with a dot go to the current object, so the new animator becomes the cwd
    // before the first Tcl call.
    this->ks->SetCwd(this->ks->New("zintanimator", "/i"));
    EXPECT_EQ(":null:", this->Tcl(".getparamname"));  // a null string
    EXPECT_EQ("AlphaRef", this->Tcl(".setparamname AlphaRef; .getparamname"));
    // There are no keys yet, so index 3 is out of range and the answer is a zero time with a zero
    // value.
    EXPECT_EQ("0.0 0", this->Tcl(".getkeyat 3"));
    EXPECT_EQ("1.0 7", this->Tcl(".addkey 1 7; .getkeyat 0"));
    EXPECT_EQ("1", this->Tcl(".getnumkeys"));
}

TEST_F(ShaderAnimators, KeyAnimatorsSetTheirParameter)
{
    auto* v = (zVectorAnimator*)this->ks->New("zvectoranimator", "/v");
    v->SetParamName("MatDiffuse");
    v->AddKey(0.0f, vector4(0, 0, 0, 0));
    v->AddKey(1.0f, vector4(2, 4, 6, 8));
    v->Animate(this->node, &this->rc);
    // Time 0.5 lies midway between zero and (2, 4, 6, 8), which gives (1, 2, 3, 4).
    EXPECT_EQ(vector4(1, 2, 3, 4), this->node->GetVector(zShaderState::MatDiffuse));

    auto* i = (zIntAnimator*)this->ks->New("zintanimator", "/i");
    i->SetParamName("CullMode");
    i->AddKey(0.0f, 0);
    i->AddKey(1.0f, 3);
    this->rc.SetVariable(zVariable(this->time, 0.9f));
    i->Animate(this->node, &this->rc);
    EXPECT_EQ(2, this->node->GetInt(zShaderState::CullMode));  // 2.7 truncated
    this->rc.SetVariable(zVariable(this->time, 0.5f));
    i->Animate(this->node, &this->rc);
    // 3 * 0.5 = 1.5 becomes 1, so the fraction is dropped here too.
    EXPECT_EQ(1, this->node->GetInt(zShaderState::CullMode));

    auto* f = (zFloatAnimator*)this->ks->New("zfloatanimator", "/f");
    f->SetParamName("Intensity0");
    f->AddKey(0.0f, 0.0f);
    f->AddKey(2.0f, 20.0f);
    f->SetLoopType(zAnimator::Clamp);
    this->rc.SetVariable(zVariable(this->time, 2.0f));
    f->Animate(this->node, &this->rc);
    // The curve rises by 10 per time unit, so 19.99 means a sample at 1.999: Clamp stops just
    // short of the last key instead of reaching 20.
    EXPECT_NEAR(19.99f, this->node->GetFloat(zShaderState::Intensity0), 1e-4f);

    // without a parameter the float animator does nothing, the others let the node warn
    auto* none = (zFloatAnimator*)this->ks->New("zfloatanimator", "/none");
    none->AddKey(0.0f, 1.0f);
    none->AddKey(1.0f, 2.0f);
    none->Animate(this->node, &this->rc);
    auto* vnone = (zVectorAnimator*)this->ks->New("zvectoranimator", "/vnone");
    vnone->AddKey(0.0f, vector4());
    vnone->AddKey(1.0f, vector4());
    vnone->Animate(this->node, &this->rc);
    // The vector animator still calls the node, which must not store a value under the invalid
    // parameter.
    EXPECT_FALSE(this->node->HasParam(zShaderState::InvalidParameter));

    // a missing channel or a non-shader node leaves everything
    zRenderContext empty;
    // The new key gives the curve values other than the stored ones. The node must keep (1, 2, 3,
    // 4) from the first Animate, since the empty context has no time to sample.
    v->AddKey(2.0f, vector4(9, 9, 9, 9));
    v->Animate(this->node, &empty);
    EXPECT_EQ(vector4(1, 2, 3, 4), this->node->GetVector(zShaderState::MatDiffuse));
    // Nothing is checked afterwards: the call only has to return.
    v->Animate((zSceneNode*)this->ks->New("ztransformnode", "/t"), &this->rc);
}

TEST_F(ShaderAnimators, UvAnimatorMovesItsLayersOnly)
{
    const char* head = ".setchannel \"time\"\n.setlooptype \"loop\"\n";
    // The script adds scale, then euler, then position keys, yet the position lines are expected
    // first. Layers 4 and -1 leave no line.
    std::string saved = std::string(head) +
        ".addposkey 0 0.000000 0.000000 0.000000\n.addposkey 0 1.000000 1.000000 0.000000\n"
        ".addeulerkey 2 0.000000 90.000000 0.000000\n.addscalekey 3 0.000000 2.000000 2.000000\n";
    const SaveCase cases[] = {
        { "layers in order, kinds in order, bad layers refused",
          ".addscalekey 3 0 2 2; .addeulerkey 2 0 90 0; .addposkey 0 0 0 0; .addposkey 0 1 1 0; .addposkey 4 0 1 1; "
          ".addposkey -1 0 1 1", saved.c_str() },
    };
    this->RunTable("zuvanimator", cases, 1);

    auto* uv = (zUvAnimator*)this->ks->New("zuvanimator", "/uv");
    this->ks->SetCwd(uv);
    EXPECT_EQ("", this->Tcl(".addeulerkey 2 0 0 0; .addeulerkey 2 1 90 0"));
    // The arguments are layer and key index; the answer is the key's time followed by its two
    // angles.
    EXPECT_EQ("1.0 90.0 0.0", this->Tcl(".geteulerkeyat 2 1"));
    EXPECT_EQ("2", this->Tcl(".getnumeulerkeys 2"));
    // A layer out of range reports zero keys.
    EXPECT_EQ("0", this->Tcl(".getnumeulerkeys 9"));
    uv->Animate(this->node, &this->rc);
    // Keys are in degrees and the node receives radians: halfway from 0 to 90 is 45 degrees, or
    // 0.785398.
    EXPECT_NEAR(0.78539819f, this->node->GetUvEuler(2).x, 1e-6f);
    for (int layer : { 0, 1, 3 })
    {
        // Layers without keys keep a zero rotation and a scale of one.
        EXPECT_EQ(vector2(0, 0), this->node->GetUvEuler(layer));
        EXPECT_EQ(vector2(1, 1), this->node->GetUvScale(layer));
    }
}

}  // namespace shaderanimators_test
