//------------------------------------------------------------------------------
//  zskinshapenode.cc
//------------------------------------------------------------------------------
#include "engine/character/zskinshapenode.h"
#include "engine/kernel/zclass.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zpersistserver.h"
#include "engine/scene/zrendercontext.h"

// Draws a skinned mesh in fragments, each with a mesh group and a palette of joint indices, and
// offers the fragment setup to scripts. Setup runs from BeginFragments, which sizes the list, to
// SetFragGroupIndex and BeginJointPalette, and then SetJointIndices, which fills the palette eight
// entries at a time. ApplyGeometry prepares the skin renderer, and RenderGeometry gets the
// skeleton through the skin animator and draws the fragments with it. SaveCmds writes the setup as
// the same command sequence, so replaying it rebuilds the fragments.
void zskinshapenode_cmds(zClass* cl);
zImplementClass("zskinshapenode", zSkinShapeNode, "zshapenode", zskinshapenode_cmds)

//------------------------------------------------------------------------------
zSkinShapeNode::zSkinShapeNode() :
    charSkeleton(0)
{
}

zSkinShapeNode::~zSkinShapeNode() {}

//------------------------------------------------------------------------------
bool
zSkinShapeNode::CheckFragment(int frag) const
{
    // Valid indices run from 0 to the count minus one, so with no fragments set up every index is
    // refused. The setters call this before they index the vector, which does no range check of
    // its own.
    if (frag < 0 || frag >= this->GetNumFragments())
    {
        z_printf("zSkinShapeNode '%s': fragment %d outside the %d fragments\n", Core::QuotedText(this->GetFullName().Get()).Get(), frag,
                 this->GetNumFragments());
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zSkinShapeNode::BeginFragments(int num)
{
    // A refused count leaves the existing fragments as they were. The upper limit also bounds how
    // much a count read from a script can allocate.
    if ((num <= 0) || (num > zPersistServer::MaxDataCount))
    {
        z_printf("zSkinShapeNode '%s': %d fragments refused\n", Core::QuotedText(this->GetFullName().Get()).Get(), num);
        return false;
    }
    // assign replaces the whole list, so group indices and palettes set earlier are lost, even
    // when the count stays the same.
    this->fragments.assign((size_t)num, Fragment());
    return true;
}

//------------------------------------------------------------------------------
bool
zSkinShapeNode::SetFragGroupIndex(int frag, int group)
{
    if (!this->CheckFragment(frag))
    {
        return false;
    }
    this->fragments[(size_t)frag].groupIndex = group;
    return true;
}

//------------------------------------------------------------------------------
bool
zSkinShapeNode::BeginJointPalette(int frag, int size)
{
    if (!this->CheckFragment(frag))
    {
        return false;
    }
    // A size of 0 is accepted and leaves the fragment with an empty palette.
    if (size < 0 || size > zCharSkinRenderer::MaxJointPaletteSize)
    {
        z_printf("zSkinShapeNode '%s': joint palette of %d outside 0..%d\n", Core::QuotedText(this->GetFullName().Get()).Get(), size,
                 (int)zCharSkinRenderer::MaxJointPaletteSize);
        return false;
    }
    // The entries start as joint 0, so positions that SetJointIndices does not fill later still
    // hold a defined value.
    this->fragments[(size_t)frag].jointPalette.assign((size_t)size, 0);
    return true;
}

//------------------------------------------------------------------------------
bool
zSkinShapeNode::SetJointIndices(int frag, int start, const int indices[8])
{
    if (!this->CheckFragment(frag))
    {
        return false;
    }
    std::vector<int>& palette = this->fragments[(size_t)frag].jointPalette;
    for (int i = 0; i < 8; i++)
    {
        // The sum is made in 64 bits so that a start near the int limit cannot overflow. With a
        // palette of 10 and start 8, positions 8 and 9 are written and 10 to 15 are skipped; with
        // start -3, the last five indices land in positions 0 to 4.
        long long pos = (long long)start + i;
        if (pos >= 0 && pos < (long long)palette.size())
        {
            palette[(size_t)pos] = indices[i];
        }
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zSkinShapeNode::ApplyGeometry(zSceneServer* sceneServer)
{
    zMesh2* mesh = this->ValidMesh();
    // Without a valid mesh the renderer stays uninitialised and a later call tries again. Until
    // then RenderGeometry draws nothing.
    if (mesh && !this->skinRenderer.IsInitialized())
    {
        this->skinRenderer.Initialize(mesh);
    }
    return zShapeNode::ApplyGeometry(sceneServer);
}

//------------------------------------------------------------------------------
/**
    The skeleton is taken fresh each time: the character behind it lives
    only as long as its render context.
*/
bool
zSkinShapeNode::RenderGeometry(zSceneServer*, zRenderContext* renderContext)
{
    z_assert(renderContext);
    // Clearing the pointer first makes the test below show whether the animator delivered a
    // skeleton in this call; otherwise one left from an earlier call could be used.
    this->charSkeleton = 0;
    zSkinAnimator::AnimateThrough(this->skinAnimatorPath, this, renderContext);
    // Having nothing to draw with is not treated as an error, so the result is still true.
    if (!this->charSkeleton || !this->skinRenderer.IsInitialized() || !this->ValidMesh())
    {
        return true;
    }
    // The fragments are drawn between Begin and End with one skeleton; what changes from one to
    // the next is the mesh group and the palette.
    this->skinRenderer.Begin(this->charSkeleton);
    for (const Fragment& f : this->fragments)
    {
        this->skinRenderer.Render(f.groupIndex, f.jointPalette);
    }
    this->skinRenderer.End();
    this->charSkeleton = 0;
    return true;
}

//------------------------------------------------------------------------------
bool
zSkinShapeNode::SaveCmds(zPersistServer* ps)
{
    if (!zShapeNode::SaveCmds(ps))
    {
        return false;
    }
    zCmd* cmd = ps->GetCmd(this, zCmdId("SSKA"));
    cmd->In()->SetS(this->skinAnimatorPath.Get());
    ps->PutCmd(cmd);
    // BeginFragments refuses a count of 0, so an empty list is saved by leaving the fragment
    // commands out.
    if (this->fragments.empty())
    {
        return true;
    }
    // The count has to be written before the per-fragment commands, because on replay their
    // indices are checked against the list it creates.
    cmd = ps->GetCmd(this, zCmdId("BGFR"));
    cmd->In()->SetI(this->GetNumFragments());
    ps->PutCmd(cmd);
    for (int i = 0; i < this->GetNumFragments(); i++)
    {
        const Fragment& f = this->fragments[(size_t)i];
        cmd = ps->GetCmd(this, zCmdId("SFGI"));
        cmd->In()->SetI(i);
        cmd->In()->SetI(f.groupIndex);
        ps->PutCmd(cmd);
        int size = (int)f.jointPalette.size();
        // A new fragment already has an empty palette, so no palette commands are needed for it.
        if (0 == size)
        {
            continue;
        }
        cmd = ps->GetCmd(this, zCmdId("BGJP"));
        cmd->In()->SetI(i);
        cmd->In()->SetI(size);
        ps->PutCmd(cmd);
        // The palette is written in blocks of eight, since the command takes a fixed number of
        // arguments. A palette of 10 gives two commands, with start 0 and start 8.
        for (int start = 0; start < size; start += 8)
        {
            cmd = ps->GetCmd(this, zCmdId("SJID"));
            cmd->In()->SetI(i);
            cmd->In()->SetI(start);
            for (int k = start; k < start + 8; k++)
            {
                // The last block is padded with zeros. They do no harm on replay, because
                // SetJointIndices skips positions past the palette size set by the command before.
                cmd->In()->SetI(k < size ? f.jointPalette[(size_t)k] : 0);
            }
            ps->PutCmd(cmd);
        }
        cmd = ps->GetCmd(this, zCmdId("EDJP"));
        cmd->In()->SetI(i);
        ps->PutCmd(cmd);
    }
    // The closing commands for palette and fragments call empty methods on replay, so they change
    // no state in the node.
    cmd = ps->GetCmd(this, zCmdId("EDFR"));
    ps->PutCmd(cmd);
    return true;
}

//------------------------------------------------------------------------------
//  Script commands of class "zskinshapenode".
//------------------------------------------------------------------------------
namespace
{
void n_setskinanimator(void* o, zCmd* cmd) { ((zSkinShapeNode*)o)->SetSkinAnimator(cmd->In()->GetS()); }
void n_getskinanimator(void* o, zCmd* cmd) { cmd->Out()->SetS(((zSkinShapeNode*)o)->GetSkinAnimator()); }
void n_beginfragments(void* o, zCmd* cmd) { ((zSkinShapeNode*)o)->BeginFragments(cmd->In()->GetI()); }
void n_endfragments(void* o, zCmd*) { ((zSkinShapeNode*)o)->EndFragments(); }
void n_getnumfragments(void* o, zCmd* cmd) { cmd->Out()->SetI(((zSkinShapeNode*)o)->GetNumFragments()); }

void
n_setfraggroupindex(void* o, zCmd* cmd)
{
    // The fragment index is read into a local first because C++ does not fix the order in which
    // call arguments are evaluated; two reads inside the call could swap the values.
    int frag = cmd->In()->GetI();
    ((zSkinShapeNode*)o)->SetFragGroupIndex(frag, cmd->In()->GetI());
}

void
n_getfraggroupindex(void* o, zCmd* cmd)
{
    zSkinShapeNode* node = (zSkinShapeNode*)o;
    int frag = cmd->In()->GetI();
    // An index out of range answers 0, which a script cannot tell from a real group index of 0.
    // GetFragmentAt does no check itself, so the test has to come first.
    cmd->Out()->SetI((frag >= 0 && frag < node->GetNumFragments()) ? node->GetFragmentAt(frag).groupIndex : 0);
}

void
n_beginjointpalette(void* o, zCmd* cmd)
{
    int frag = cmd->In()->GetI();
    ((zSkinShapeNode*)o)->BeginJointPalette(frag, cmd->In()->GetI());
}

void
n_setjointindices(void* o, zCmd* cmd)
{
    int frag = cmd->In()->GetI();
    int start = cmd->In()->GetI();
    int indices[8];
    // The ten arguments are read in the order SaveCmds writes them: fragment, start position, then
    // eight joint indices.
    for (int& i : indices)
    {
        i = cmd->In()->GetI();
    }
    ((zSkinShapeNode*)o)->SetJointIndices(frag, start, indices);
}

void n_endjointpalette(void* o, zCmd* cmd) { ((zSkinShapeNode*)o)->EndJointPalette(cmd->In()->GetI()); }

void
n_getjointpalettesize(void* o, zCmd* cmd)
{
    zSkinShapeNode* node = (zSkinShapeNode*)o;
    int frag = cmd->In()->GetI();
    cmd->Out()->SetI((frag >= 0 && frag < node->GetNumFragments()) ? (int)node->GetFragmentAt(frag).jointPalette.size() : 0);
}

void
n_getjointindex(void* o, zCmd* cmd)
{
    zSkinShapeNode* node = (zSkinShapeNode*)o;
    int frag = cmd->In()->GetI();
    int pos = cmd->In()->GetI();
    int index = 0;
    if (frag >= 0 && frag < node->GetNumFragments())
    {
        const std::vector<int>& p = node->GetFragmentAt(frag).jointPalette;
        // A bad fragment or a bad position answers 0, which is also a possible joint index; a
        // script can ask for the palette size first to tell them apart.
        index = (pos >= 0 && pos < (int)p.size()) ? p[(size_t)pos] : 0;
    }
    cmd->Out()->SetI(index);
}
} // namespace

void
zskinshapenode_cmds(zClass* cl)
{
    cl->BeginCmds();
    // The letters after the last underscore match the arguments a handler reads and the letter in
    // front matches its result: i for int, s for string, v for none. The ids of the setup commands
    // must stay equal to those in SaveCmds.
    cl->AddCmd("v_setskinanimator_s", zCmdId("SSKA"), n_setskinanimator);
    cl->AddCmd("s_getskinanimator_v", zCmdId("GSKA"), n_getskinanimator);
    cl->AddCmd("v_beginfragments_i", zCmdId("BGFR"), n_beginfragments);
    cl->AddCmd("v_setfraggroupindex_ii", zCmdId("SFGI"), n_setfraggroupindex);
    cl->AddCmd("i_getfraggroupindex_i", zCmdId("GFGI"), n_getfraggroupindex);
    cl->AddCmd("v_beginjointpalette_ii", zCmdId("BGJP"), n_beginjointpalette);
    cl->AddCmd("v_setjointindices_iiiiiiiiii", zCmdId("SJID"), n_setjointindices);
    cl->AddCmd("v_endjointpalette_i", zCmdId("EDJP"), n_endjointpalette);
    cl->AddCmd("v_endfragments_v", zCmdId("EDFR"), n_endfragments);
    cl->AddCmd("i_getnumfragments_v", zCmdId("GNFR"), n_getnumfragments);
    cl->AddCmd("i_getjointpalettesize_i", zCmdId("GJPS"), n_getjointpalettesize);
    cl->AddCmd("i_getjointindex_ii", zCmdId("GJIX"), n_getjointindex);
    cl->EndCmds();
}
