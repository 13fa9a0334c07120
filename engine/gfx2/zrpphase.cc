//------------------------------------------------------------------------------
//  zrpphase.cc
//------------------------------------------------------------------------------
#include "engine/gfx2/zrpphase.h"
#include "engine/gfx2/zgfxserver2.h"
#include "engine/gfx2/zrenderpath2.h"
#include "engine/variable/zvariableserver.h"
#include <cstring>

//------------------------------------------------------------------------------
zRpSequence::zRpSequence() :
    renderPath(0),
    rpShaderIndex(-1),
    firstLightAlpha(false),
    shaderUpdates(true),
    mvpOnly(false),
    shader(0)
{
}

void
zRpSequence::SetRenderPath(zRenderPath2* rp)
{
    z_assert(rp);
    this->renderPath = rp;
}

void
zRpSequence::AddConstantShaderParam(zShaderState::Param p, const zShaderArg& arg)
{
    this->shaderParams.SetArg(p, arg);
}

void
zRpSequence::AddVariableShaderParam(const zString& varName, zShaderState::Param p, const zShaderArg& arg)
{
    this->shaderParams.SetArg(p, arg);
    // The variable is found by name once, when the parameter is added, and by handle from then on.
    // The binding's own value is the parameter number: for a parameter numbered 7 it holds the Int
    // 7, not the variable's content.
    zVariable::Handle h = zVariableServer::Instance()->GetVariableHandleByName(varName.Get());
    this->bindings.push_back(zVariable(h, (int)p));
}

int
zRpSequence::GetShaderBucketIndex() const
{
    // Validate must have resolved the alias before the bucket index can be asked for.
    z_assert(-1 != this->rpShaderIndex);
    z_assert(this->renderPath);
    return this->renderPath->GetShader(this->rpShaderIndex).GetBucketIndex();
}

zShader2*
zRpSequence::GetShader() const
{
    // The pointer is set between Begin and End only, so BeginPass, EndPass and End assert when
    // they are called outside that span.
    z_assert(this->shader);
    return this->shader;
}

//------------------------------------------------------------------------------
void
zRpSequence::Validate()
{
    z_assert(this->renderPath);
    // An index found earlier is kept, which makes repeated validation cheap but also means that a
    // later change of the alias goes unnoticed.
    if (-1 != this->rpShaderIndex)
        return;
    if (this->shaderAlias.IsEmpty())
        z_error("zRpSequence::Validate(): a Sequence needs a shader alias!");
    this->rpShaderIndex = this->renderPath->FindShaderIndex(this->shaderAlias);
    if (-1 == this->rpShaderIndex)
    {
        z_error("zRpSequence::Validate(): couldn't find shader alias '%s' in render path xml file!",
                Core::QuotedText(this->shaderAlias.Get()).Get());
    }
}

//------------------------------------------------------------------------------
int
zRpSequence::BeginWith(int variant, const zString& tech)
{
    z_assert(-1 != this->rpShaderIndex);
    z_assert(this->renderPath);
    // A non-null shader means that the sequence is still begun. Every Begin needs its End before
    // the next one, even for another variant.
    z_assert(0 == this->shader);
    // The hint is set before the shader receives parameters or begins, and stays in force until
    // End switches it off.
    zGfxServer2::Instance()->SetHint(zGfxServer2::MvpOnly, this->mvpOnly);
    this->shader = this->renderPath->GetShader(this->rpShaderIndex).GetShader(variant);
    // With updates off, neither the variables are read nor the parameters set, so the shader goes
    // on with the values it already holds.
    if (this->shaderUpdates)
    {
        zRenderPath2::UpdateBindings(this->bindings, this->shaderParams);
        this->shader->SetParams(this->shaderParams);
    }
    if (!tech.IsEmpty())
        this->shader->SetTechnique(tech.Get());
    // The caller gets the number of shader passes and runs BeginPass and EndPass for each. Several
    // passes are allowed here, unlike in zRpPhase::Begin, which opens its single pass itself.
    return this->shader->Begin(false);
}

int zRpSequence::Begin(int variant) { return this->BeginWith(variant, this->technique); }

int
zRpSequence::Begin(int variant, const zString& tech)
{
    // An empty name would silently keep the shader's current technique, so this overload, meant to
    // override the sequence's own, insists on one.
    z_assert(!tech.IsEmpty());
    return this->BeginWith(variant, tech);
}

void
zRpSequence::BeginPass(int pass)
{
    z_assert(pass >= 0);
    this->GetShader()->BeginPass(pass);
}

void zRpSequence::EndPass() { this->GetShader()->EndPass(); }

void
zRpSequence::End()
{
    // The shader must be ended while the pointer is still set. Resetting it afterwards is what
    // lets the next Begin through its assertion. The hint goes to false, not to the value it had
    // before Begin.
    this->GetShader()->End();
    this->shader = 0;
    zGfxServer2::Instance()->SetHint(zGfxServer2::MvpOnly, false);
}

//------------------------------------------------------------------------------
zRpPhase::zRpPhase() :
    renderPath(0),
    inBegin(false),
    rpShaderIndex(-1),
    sortingOrder(FrontToBack),
    lightMode(Off)
{
}

void
zRpPhase::SetRenderPath(zRenderPath2* rp)
{
    z_assert(rp);
    this->renderPath = rp;
}

zRpSequence&
zRpPhase::GetSequence(int i)
{
    // The reference points into the vector and may dangle once sequences are added.
    z_assert(i >= 0 && i < (int)this->sequences.size());
    return this->sequences[i];
}

//------------------------------------------------------------------------------
void
zRpPhase::Validate()
{
    z_assert(this->renderPath);
    // Sequences are validated on every call, before the early return below, so they get the path
    // pointer even when the phase's own alias is already resolved.
    for (zRpSequence& s : this->sequences)
    {
        s.SetRenderPath(this->renderPath);
        s.Validate();
    }
    if (-1 != this->rpShaderIndex)
        return;
    if (this->shaderAlias.IsEmpty())
        z_error("zRpPhase::Validate(): phase '%s' needs a shader alias!", Core::QuotedText(this->name.Get()).Get());
    this->rpShaderIndex = this->renderPath->FindShaderIndex(this->shaderAlias);
    if (-1 == this->rpShaderIndex)
    {
        z_error("zRpPhase::Validate(): couldn't find shader alias '%s' in render path xml file!",
                Core::QuotedText(this->shaderAlias.Get()).Get());
    }
}

//------------------------------------------------------------------------------
int
zRpPhase::Begin()
{
    z_assert(!this->inBegin);
    z_assert(-1 != this->rpShaderIndex);
    z_assert(this->renderPath);
    zGfxServer2* gfx = zGfxServer2::Instance();
    // The scissor is opened to the whole target, in relative coordinates from 0 to 1. A smaller
    // rectangle left from earlier drawing would otherwise clip the shapes of this phase.
    gfx->SetScissorRect(rectangle(vector2(0.0f, 0.0f), vector2(1.0f, 1.0f)));
    zShader2* shader = this->renderPath->GetShader(this->rpShaderIndex).GetShader(zRpShader::Default);
    // As in a pass, the technique has to be set before Begin, which counts the passes of the
    // current one. An empty name leaves the choice unchanged.
    if (!this->technique.IsEmpty())
        shader->SetTechnique(this->technique.Get());
    gfx->SetShader(shader);
    int numPasses = shader->Begin(true);
    // The one shader pass opened below spans all sequences of the phase and is closed in End, so a
    // second pass would have no place to run.
    if (numPasses > 1)
    {
        z_error("zRpPhase: technique '%s' of shader '%s' in phase '%s' must have exactly one pass!",
                Core::QuotedText(shader->GetTechnique()).Get(), Core::QuotedText(shader->GetFilename().Get()).Get(), Core::QuotedText(this->name.Get()).Get());
    }
    if (1 == numPasses)
        shader->BeginPass(0);
    // The phase counts as begun even when it has no sequences and returns 0, so End must be called
    // in that case too.
    this->inBegin = true;
    return (int)this->sequences.size();
}

void
zRpPhase::End()
{
    // Begin has no way to refuse, so an End without it is a mistake of the caller and asserts.
    z_assert(this->inBegin);
    z_assert(-1 != this->rpShaderIndex);
    // The shader is not remembered from Begin but fetched again by the same index, which does not
    // change once Validate has found it.
    zShader2* shader = this->renderPath->GetShader(this->rpShaderIndex).GetShader(zRpShader::Default);
    shader->EndPass();
    shader->End();
    this->inBegin = false;
}

//------------------------------------------------------------------------------
zRpPhase::SortingOrder
zRpPhase::StringToSortingOrder(const char* str)
{
    // A null string stands for a missing attribute and gets its own message. The test must come
    // first, since strcmp may not be given null.
    if (!str)
        z_error("zRpPhase::StringToSortingOrder(): a Phase needs the attribute 'sort'!");
    if (0 == strcmp(str, "None"))
        return None;
    if (0 == strcmp(str, "FrontToBack"))
        return FrontToBack;
    if (0 == strcmp(str, "BackToFront"))
        return BackToFront;
    z_error("zRpPhase::StringToSortingOrder(): invalid string '%s'!", Core::QuotedText(str).Get());
}

zRpPhase::LightMode
zRpPhase::StringToLightMode(const char* str)
{
    if (!str)
        z_error("zRpPhase::StringToLightMode(): a Phase needs the attribute 'lightMode'!");
    if (0 == strcmp(str, "Off"))
        return Off;
    if (0 == strcmp(str, "Shader"))
        return Shader;
    // As with the sorting order, matching is case-sensitive and there is no fallback: "off" is an
    // error, not Off. No value follows, so z_error must not return.
    z_error("zRpPhase::StringToLightMode(): invalid string '%s'!", Core::QuotedText(str).Get());
}
