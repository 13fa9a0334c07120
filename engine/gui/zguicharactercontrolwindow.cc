//------------------------------------------------------------------------------
//  zguicharactercontrolwindow.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguicharactercontrolwindow.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "engine/anim2/zcharacter3skinanimator.h"
#include "engine/character/zanimclipscheduler.h"
#include "engine/character/zcharacter2.h"
#include "engine/character/zcharacter3node.h"
#include "engine/character/zcharacter3set.h"
#include "engine/gui/zguicheckbutton.h"
#include "engine/gui/zguidirlister.h"
#include "engine/gui/zguievent.h"
#include "engine/gui/zguihorislidergroup.h"
#include "engine/gui/zguilabel.h"
#include "engine/gui/zguiserver.h"
#include "engine/gui/zguitabbedlayout.h"
#include "engine/gui/zguitextview.h"
#include "engine/gui/zguitoollabel.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/kernel/ztimeserver.h"
#include "engine/scene/zrendercontext.h"
#include "engine/scene/ztransformnode.h"
#include "engine/tools/zambiencebubblehandler.h"
#include "engine/tools/znodelist.h"
#include "engine/variable/zvariableserver.h"

// Lets the user load a character and then change its skins, skin list, variation and the weights
// of up to four clips. OnShow looks for a skin animator in the scene, binds it together with a
// render context and builds four tab pages; OnFrame refills the skin, variation and clip lists
// from the bound character. OnEvent turns selections and slider moves into calls on the character
// set or the clip scheduler. The animator reference and the render context have to be valid
// together, which HasCharacter tests. When no character is bound and a new animator turns up in
// the scene, the window replaces itself with a fresh one instead of binding again.
zImplementClass("zguicharactercontrolwindow", zGuiCharacterControlWindow, "zguiclientwindow", nullptr)

namespace
{
const float Border = 0.005f;
const vector4 Green(0.0f, 0.5f, 0.0f, 1.0f);
// In page order: OnShow uses the same index for the child layout and the tab button.
const char* const TabNames[] = { "Char", "Anim", "Skin", "Var" };

// Gives 0 when there is no time server, so clips can still be started.
double
Now()
{
    return zTimeServer::HasInstance() ? zTimeServer::Instance()->GetTime() : 0.0;
}

/// the first four characters of "%.6f" of the slider value / 100
zString
WeightText(float value)
{
    char buf[64];
    snprintf(buf, sizeof(buf), "%.6f", value / 100.0f);
    buf[4] = 0;
    return zString(buf);
}

/// the object of a render-context variable, or null
void*
ObjectVariable(zRenderContext* ctx, const char* name)
{
    if (!ctx)
    {
        return 0;
    }
    // The type is tested before GetObj, so a variable of the same name holding a number or a
    // string counts as absent. The callers cast the untyped result themselves, so the name has to
    // match the class they cast to.
    zVariable* var = ctx->GetVariable(zVariableServer::Instance()->GetVariableHandleByName(name));
    if (!var || (zVariable::Object != var->GetType()))
    {
        return 0;
    }
    return var->GetObj();
}

/// the first node-list entry whose render context holds "charPointer", -1 when none
int
FirstCharacterEntry()
{
    if (!zNodeList::HasInstance())
    {
        return -1;
    }
    zNodeList* list = zNodeList::Instance();
    zVariable::Handle h = zVariableServer::Instance()->GetVariableHandleByName("charPointer");
    for (unsigned int i = 0; i < list->GetNumElements(); i++)
    {
        // Only the presence of the variable counts here, not its type or whether its object is
        // null; ObjectVariable tests those later.
        if (list->GetRenderContextAt(i)->GetVariable(h))
        {
            return int(i);
        }
    }
    return -1;
}

/// a list view with the tool windows' brushes
void
ListLook(zGuiTextView* v)
{
    v->SetDefaultBrush("list_background");
    v->SetHighlightBrush("list_selection");
    v->SetSelectionEnabled(true);
}

/// a text view of the tab page (the current object) over the page, or over its upper part
zGuiTextView*
NewPageList(zGuiFormLayout* page, const char* name, bool upperPart)
{
    zGuiTextView* v = (zGuiTextView*)zKernelServer::Instance()->New("zguitextview", name);
    z_assert_as(v, name);
    ListLook(v);
    page->AttachForm(v, zGuiFormLayout::Top, Border);
    page->AttachForm(v, zGuiFormLayout::Left, Border);
    page->AttachForm(v, zGuiFormLayout::Right, Border);
    if (upperPart)
    {
        // The upper part ends at 0.6 - 0.005 = 0.595; the widgets attached below the list take the
        // rest of the page.
        page->AttachPos(v, zGuiFormLayout::Bottom, 0.6f - Border);
    }
    else
    {
        page->AttachForm(v, zGuiFormLayout::Bottom, Border);
    }
    v->OnShow();
    return v;
}

template<class T>
void
ReleaseRef(zRef<T>& r)
{
    if (r.isvalid())
    {
        r->Release();
    }
}
} // namespace

//------------------------------------------------------------------------------
zGuiCharacterControlWindow::zGuiCharacterControlWindow() :
    characterRenderContext(0),
    skinAnimatorClass(0),
    character3SkinAnimatorClass(0),
    character3NodeClass(0),
    resourcePathVarHandle(zVariable::InvalidHandle),
    resourcePathWarned(false)
{
    // The class pointers are looked up once and compared with node classes later. All three
    // classes have to be known to the kernel before the window is created.
    zKernelServer* ks = zKernelServer::Instance();
    this->skinAnimatorClass = ks->FindClass("zskinanimator");
    this->character3SkinAnimatorClass = ks->FindClass("zcharacter3skinanimator");
    this->character3NodeClass = ks->FindClass("zcharacter3node");
    z_assert_as(0 != this->skinAnimatorClass, "0 != this->skinAnimatorClass");
    z_assert_as(0 != this->character3SkinAnimatorClass, "0 != this->character3SkinAnimatorClass");
    z_assert_as(0 != this->character3NodeClass, "0 != this->character3NodeClass");
}

//------------------------------------------------------------------------------
zGuiCharacterControlWindow::~zGuiCharacterControlWindow()
{
}

//------------------------------------------------------------------------------
zRoot*
zGuiCharacterControlWindow::FindNodeByClass(zRoot* node, zClass* cl)
{
    // an explicit stack: long sibling chains must not deepen the recursion
    std::vector<zRoot*> stack;
    if (node)
    {
        stack.push_back(node);
    }
    while (!stack.empty())
    {
        zRoot* n = stack.back();
        stack.pop_back();
        // For a node A with a sibling B and a child a, the order is A, B, the children of B, then
        // a: the sibling is pushed last and so popped first.
        if (n->GetClass() == cl)
        {
            return n;
        }
        // searched in this order: the following siblings, then the children
        if (n->GetHead())
        {
            stack.push_back(n->GetHead());
        }
        if (n->GetSucc())
        {
            stack.push_back(n->GetSucc());
        }
    }
    return 0;
}

//------------------------------------------------------------------------------
zRoot*
zGuiCharacterControlWindow::FindAnimator()
{
    zRoot* scene = zKernelServer::Instance()->Lookup("/usr/scene");
    if (!scene)
    {
        return 0;
    }
    // The search compares exact classes, so each animator class needs its own pass. The
    // zcharacter3skinanimator comes first and wins when the scene holds both kinds.
    zRoot* a = FindNodeByClass(scene, this->character3SkinAnimatorClass);
    return a ? a : FindNodeByClass(scene, this->skinAnimatorClass);
}

//------------------------------------------------------------------------------
bool
zGuiCharacterControlWindow::HasCharacter()
{
    // Both halves are needed: the binding methods can set the render context and still find no
    // animator, and the animator can disappear while the context pointer stays set.
    return (0 != this->characterRenderContext) && this->refSkinAnimator.isvalid();
}

//------------------------------------------------------------------------------
bool
zGuiCharacterControlWindow::HasCharacter3()
{
    // IsA also accepts derived classes, unlike the exact comparison in FindNodeByClass. The casts
    // to zCharacter3SkinAnimator in OnFrame and OnEvent rely on this test, which they reach
    // through GetCharacterSet.
    return this->HasCharacter() && this->refSkinAnimator->IsA(this->character3SkinAnimatorClass);
}

//------------------------------------------------------------------------------
zAnimClipScheduler*
zGuiCharacterControlWindow::GetClipScheduler()
{
    // Only the render context pointer is tested here, not the animator. OnFrame, OnEvent and
    // UpdateClipSliders therefore ask HasCharacter before they call this.
    zCharacter2* c = (zCharacter2*)ObjectVariable(this->characterRenderContext, "charPointer");
    return c ? &c->GetClipScheduler() : 0;
}

//------------------------------------------------------------------------------
zCharacter3Set*
zGuiCharacterControlWindow::GetCharacterSet()
{
    // Null for a character of the plain zskinanimator class, which keeps the skin and variation
    // code in OnFrame and OnEvent out of its way.
    return this->HasCharacter3() ? (zCharacter3Set*)ObjectVariable(this->characterRenderContext, "charSetPointer")
                                 : 0;
}

//------------------------------------------------------------------------------
zGuiHoriSliderGroup*
zGuiCharacterControlWindow::GetClipSlider(int i) const
{
    // Gives null for an index out of range and for a slider that no longer exists.
    return ((i >= 0) && (i < (int)this->clipSliders.size())) ? this->clipSliders[(size_t)i].get_unsafe() : 0;
}

//------------------------------------------------------------------------------
void
zGuiCharacterControlWindow::BindCharacter3()
{
    // Binding happens once per show. OnHide invalidates the reference, so a second show passes
    // this test.
    z_assert_as(!this->refSkinAnimator.isvalid(), "!this->refSkinAnimator.isvalid()");
    if (!zNodeList::HasInstance())
    {
        return;
    }
    const int entry = FirstCharacterEntry();
    // Without a matching entry the render context stays null, and HasCharacter stays false even if
    // an animator is found below.
    if (entry >= 0)
    {
        this->characterRenderContext = zNodeList::Instance()->GetRenderContextAt(unsigned(entry));
    }
    zRoot* scene = zKernelServer::Instance()->Lookup("/usr/scene");
    // The animator is searched in the whole scene, not from the node of the entry found above as
    // BindCharacter does.
    zRoot* a = FindNodeByClass(scene, this->character3SkinAnimatorClass);
    if (a)
    {
        this->refSkinAnimator = (zSkinAnimator*)a;
    }
}

//------------------------------------------------------------------------------
void
zGuiCharacterControlWindow::BindCharacter()
{
    z_assert_as(!this->refSkinAnimator.isvalid(), "!this->refSkinAnimator.isvalid()");
    const int entry = FirstCharacterEntry();
    if (entry < 0)
    {
        return;
    }
    zNodeList* list = zNodeList::Instance();
    this->characterRenderContext = list->GetRenderContextAt(unsigned(entry));
    // The search starts at the node that belongs to the chosen render context, so the context and
    // the animator come from the same list entry.
    zRoot* a = FindNodeByClass(list->GetNodeAt(unsigned(entry)), this->skinAnimatorClass);
    if (a)
    {
        this->refSkinAnimator = (zSkinAnimator*)a;
    }
}

//------------------------------------------------------------------------------
void
zGuiCharacterControlWindow::OnShow()
{
    zGuiClientWindow::OnShow();
    zVariableServer* vs = zVariableServer::Instance();
    // Looked up once per show, as OnFrame needs the handle each frame.
    this->resourcePathVarHandle = vs->GetVariableHandleByName("resourcePath");

    zRoot* scene = zKernelServer::Instance()->Lookup("/usr/scene");
    // The same preference as in FindAnimator: the plain animator is bound only when the scene has
    // no zcharacter3skinanimator.
    if (scene && FindNodeByClass(scene, this->character3SkinAnimatorClass))
    {
        this->BindCharacter3();
    }
    else if (scene && FindNodeByClass(scene, this->skinAnimatorClass))
    {
        this->BindCharacter();
    }
    // Remembers the animator present at this show, even if binding failed. OnFrame reopens the
    // window only for a different one; without this, a scene whose animator cannot be bound would
    // reopen the window frame after frame.
    this->refTriedAnimator = this->FindAnimator();

    zKernelServer* ks = zKernelServer::Instance();
    zGuiFormLayout* form = this->refFormLayout.get();
    // New creates objects under the kernel's current object, so each parent is pushed before its
    // widgets are made and popped afterwards. A missing pop would put the next widgets under the
    // wrong parent.
    ks->PushCwd(form);
    zGuiTabbedLayout* tabs = (zGuiTabbedLayout*)ks->New("zguitabbedlayout", "Tab");
    z_assert_as(tabs, "tabbedLayout");
    tabs->SetNumTabs(4);
    form->AttachForm(tabs, zGuiFormLayout::Left, 0.0f);
    form->AttachForm(tabs, zGuiFormLayout::Right, 0.0f);
    form->AttachForm(tabs, zGuiFormLayout::Top, 0.0f);
    form->AttachForm(tabs, zGuiFormLayout::Bottom, 0.0f);
    tabs->OnShow();
    this->refTabbedLayout = tabs;
    ks->PopCwd();

    // "Char": the character files
    zGuiFormLayout* page = tabs->GetChildLayoutAt(0);
    ks->PushCwd(page);
    zGuiDirLister* chars = (zGuiDirLister*)ks->New("zguidirlister", "CharacterLister");
    z_assert_as(chars, "characterLister");
    ListLook(chars);
    chars->SetFont("GuiSmall");
    chars->SetIgnoreSubDirs(true);
    chars->SetIgnoreFiles(false);
    chars->SetPattern("*.z2");
    chars->SetKeyboardLookup(true);
    chars->SetDirectory("export:gfxlib/characters");
    for (zGuiFormLayout::Edge e : { zGuiFormLayout::Top, zGuiFormLayout::Left, zGuiFormLayout::Right,
                                    zGuiFormLayout::Bottom })
    {
        page->AttachForm(chars, e, Border);
    }
    chars->OnShow();
    this->refCharacterLister = chars;
    ks->PopCwd();

    // "Anim": the clips, the label and four weight sliders
    page = tabs->GetChildLayoutAt(1);
    ks->PushCwd(page);
    zGuiTextView* anims = NewPageList(page, "CharacterAnimations", true);
    this->refAnimationsView = anims;
    zGuiTextLabel* label = zGuiToolLabel::New("ClipAnimsLabel", "clipLabel", "Active clips", zGuiTextLabel::Left);
    page->AttachWidget(label, zGuiFormLayout::Top, anims, Border);
    page->AttachForm(label, zGuiFormLayout::Left, Border);
    page->AttachForm(label, zGuiFormLayout::Right, Border);
    label->OnShow();
    this->refClipLabel = label;
    // Slider k belongs to entry k of activeClips, so the list has to start empty and be filled in
    // order.
    this->clipSliders.clear();
    for (int i = 0; i < MaxActiveClips; i++)
    {
        char name[32];
        snprintf(name, sizeof(name), "ClipSlider_%i", i);
        zGuiHoriSliderGroup* s = (zGuiHoriSliderGroup*)ks->New("zguihorislidergroup", name);
        z_assert_as(s, "clipSlider");
        s->SetMinValue(0.0f);
        s->SetMaxValue(100.0f);
        s->SetValue(100.0f);
        s->SetKnobSize(45.0f);
        s->SetLeftWidth(0.5f);
        s->SetRightWidth(0.2f);
        s->SetRightText(WeightText(100.0f).Get());
        s->SetDisabledBrush("sliderbg");
        // All four hang from the label, each 0.05 lower than the one before: the offsets are
        // 0.005, 0.055, 0.105 and 0.155.
        page->AttachWidget(s, zGuiFormLayout::Top, label, Border + 0.05f * i);
        page->AttachForm(s, zGuiFormLayout::Left, Border);
        page->AttachForm(s, zGuiFormLayout::Right, Border);
        s->OnShow();
        // Each slider is shown once and then hidden again with its shown flag cleared.
        // UpdateClipSliders tests that flag and brings the slider back when a clip takes its
        // place.
        s->OnHide();
        s->SetShown(false);
        this->clipSliders.emplace_back(s);
    }
    ks->PopCwd();

    // "Skin": the skins and the skin lists
    page = tabs->GetChildLayoutAt(2);
    ks->PushCwd(page);
    zGuiTextView* skins = NewPageList(page, "CharacterSkins", true);
    this->refSkinsView = skins;
    zGuiDirLister* lists = (zGuiDirLister*)ks->New("zguidirlister", "SkinlistLister");
    z_assert_as(lists, "skinListLister");
    ListLook(lists);
    lists->SetFont("GuiSmall");
    // Unlike the character lister, this one lists directories as well as files. Its directory is
    // not set here, as it depends on the character; OnFrame sets it.
    lists->SetIgnoreSubDirs(false);
    lists->SetIgnoreFiles(false);
    lists->SetKeyboardLookup(true);
    page->AttachWidget(lists, zGuiFormLayout::Top, skins, Border);
    page->AttachForm(lists, zGuiFormLayout::Left, Border);
    page->AttachForm(lists, zGuiFormLayout::Right, Border);
    page->AttachForm(lists, zGuiFormLayout::Bottom, Border);
    lists->OnShow();
    this->refSkinListLister = lists;
    ks->PopCwd();

    // "Var": the variations
    page = tabs->GetChildLayoutAt(3);
    ks->PushCwd(page);
    zGuiTextView* vars = NewPageList(page, "CharacterVariations", false);
    this->refVariationsView = vars;
    ks->PopCwd();

    for (int i = 0; i < 4; i++)
    {
        zGuiCheckButton* b = tabs->GetTabButtonAt(i);
        b->SetText(TabNames[i]);
        b->SetFont("GuiSmall");
    }

    this->SetTitle("Character Control");
    this->SetRect(zGuiRect(0.0f, 0.0f, 0.4f, 0.8f));
    // The minimum width is four times the tab brush's width, so the four tab buttons fit side by
    // side.
    const vector2 tab = zGuiServer::Instance()->ComputeScreenSpaceBrushSize("tabbutton_n");
    this->SetMinSize(vector2(4.0f * tab.x, 0.4f));
    this->UpdateLayout(this->rect);
}

//------------------------------------------------------------------------------
void
zGuiCharacterControlWindow::OnHide()
{
    // The widgets on the pages are released before the tabbed layout that holds them, while their
    // references are still valid.
    ReleaseRef(this->refCharacterLister);
    ReleaseRef(this->refSkinsView);
    ReleaseRef(this->refSkinListLister);
    ReleaseRef(this->refVariationsView);
    ReleaseRef(this->refAnimationsView);
    ReleaseRef(this->refClipLabel);
    for (zRef<zGuiHoriSliderGroup>& s : this->clipSliders)
    {
        ReleaseRef(s);
    }
    this->clipSliders.clear();
    ReleaseRef(this->refTabbedLayout);
    // The animator belongs to the scene, so the reference is only dropped and not released. The
    // render context is cleared with it to keep HasCharacter consistent.
    this->refSkinAnimator.invalidate();
    this->characterRenderContext = 0;
    zGuiClientWindow::OnHide();
}

//------------------------------------------------------------------------------
void
zGuiCharacterControlWindow::OnFrame()
{
    // Null without a bound zcharacter3skinanimator, so the skin and variation lists are then left
    // as they are.
    zCharacter3Set* set = this->GetCharacterSet();
    if (set && set->IsValid() && this->refSkinsView.isvalid())
    {
        zVariable* var = this->characterRenderContext->GetVariable(this->resourcePathVarHandle);
        if (var && (zVariable::String == var->GetType()))
        {
            zString dir(var->GetString());
            // A resource path "a/b.z2" becomes "a/b" and then "a/b/skinlists".
            dir.StripExtension();
            dir = dir + "/skinlists";
            const char* cur = this->refSkinListLister->GetDirectory();
            // The directory is set only when it differs, not each frame.
            if (!cur || (0 != strcmp(cur, dir.Get())))
            {
                this->refSkinListLister->SetDirectory(dir.Get());
            }
        }
        else if (!this->resourcePathWarned)
        {
            // the skin lists cannot be found; the frame goes on without them
            z_printf("zGuiCharacterControlWindow::OnFrame(): Missing resource path variable.\n");
            // Keeps the message to one per window, as this branch would otherwise print each
            // frame.
            this->resourcePathWarned = true;
        }
        zGuiTextView* skins = this->refSkinsView.get();
        // The list is rebuilt each frame, so changes in skin visibility made anywhere show up in
        // green. Line i is skin i, which OnEvent relies on when it turns the selected line into a
        // skin index.
        skins->ClearLines();
        for (int i = 0; i < set->GetNumSkins(); i++)
        {
            if (set->IsSkinVisibleAt(i))
            {
                skins->AppendColoredLine(set->GetSkinNameAt(i), Green);
            }
            else
            {
                skins->AppendLine(set->GetSkinNameAt(i));
            }
        }
        skins->UpdateSlider();
        zGuiTextView* vars = this->refVariationsView.get();
        vars->ClearLines();
        vars->AppendLine("none");
        zCharacter3SkinAnimator* animator = (zCharacter3SkinAnimator*)this->refSkinAnimator.get();
        for (int i = 0; i < animator->GetNumVariations(); i++)
        {
            vars->AppendLine(animator->GetVariationAt(i).name.Get());
        }
        vars->UpdateSlider();
    }
    // HasCharacter comes first, as GetClipScheduler reads through the render context pointer.
    if (this->HasCharacter() && this->GetClipScheduler() && this->refAnimationsView.isvalid())
    {
        zSkinAnimator* animator = this->refSkinAnimator.get();
        zGuiTextView* anims = this->refAnimationsView.get();
        anims->ClearLines();
        for (int i = 0; i < animator->GetNumClips(); i++)
        {
            const char* name = animator->GetClipAt(i).name.Get();
            if (this->IsClipActive(name))
            {
                anims->AppendColoredLine(name, Green);
            }
            else
            {
                anims->AppendLine(name);
            }
        }
        anims->UpdateSlider();
    }
    zGuiClientWindow::OnFrame();
    if (!this->HasCharacter())
    {
        zRoot* found = this->FindAnimator();
        // The animator seen at OnShow does not count, so only one that has appeared since then
        // leads to a new window. This runs last in the frame, after the base class has finished
        // with this window.
        if (found && (found != this->refTriedAnimator.get_unsafe()))
        {
            this->Reopen();
        }
    }
}

//------------------------------------------------------------------------------
void
zGuiCharacterControlWindow::Reopen()
{
    // A window that is already closing may still get frames; without this test each of them could
    // open another window.
    if (this->IsClosing())
    {
        return;
    }
    zGuiServer::Instance()->NewWindow("zguicharactercontrolwindow", true);
    this->Close();
}

//------------------------------------------------------------------------------
bool
zGuiCharacterControlWindow::IsClipActive(const char* name)
{
    if (!this->refSkinAnimator.isvalid())
    {
        return false;
    }
    zSkinAnimator* animator = this->refSkinAnimator.get();
    for (int c : this->activeClips)
    {
        if ((c < animator->GetNumClips()) && (0 == strcmp(animator->GetClipAt(c).name.Get(), name)))
        {
            return true;
        }
    }
    return false;
}

//------------------------------------------------------------------------------
void
zGuiCharacterControlWindow::OnClipSelected(int line)
{
    zSkinAnimator* animator = this->refSkinAnimator.get();
    zAnimClipScheduler* scheduler = this->GetClipScheduler();
    if ((line < 0) || (line >= animator->GetNumClips()) || !this->refAnimationsView.isvalid())
    {
        return;
    }
    // The clip is taken from the text of the line, not from its number. A name that is not found
    // gives a negative index and changes nothing.
    int c = animator->GetClipIndexByName(this->refAnimationsView->GetLine(line));
    if ((c < 0) || !scheduler->IsValidClip(c))
    {
        return;
    }
    auto it = std::find(this->activeClips.begin(), this->activeClips.end(), c);
    if (it == this->activeClips.end())
    {
        // a fifth clip changes nothing
        if ((int)this->activeClips.size() >= MaxActiveClips)
        {
            return;
        }
        zAnimClipScheduler::ClipState& clip = scheduler->EditClip(c);
        // The clip starts from the present time at full weight, which matches the slider value of
        // 100 set below.
        clip.startTime = (float)Now();
        clip.weight = 1.0f;
        clip.numLoops = 0.0f;
        scheduler->SetDirty(true);
        // The size before the push is the index of the new clip's slider, so this has to come
        // before push_back. The limit above keeps it within the four sliders.
        this->clipSliders[this->activeClips.size()]->SetValue(100.0f);
        this->activeClips.push_back(c);
    }
    else
    {
        // With the clips 2, 5 and 7 active, switching 5 off sets its weight to 0 and the last
        // slider, number 2, to 0. The list becomes 2 and 7, and UpdateClipSliders then gives
        // slider 1 the name and weight of clip 7 and hides slider 2.
        scheduler->EditClip(c).weight = 0.0f;
        scheduler->SetDirty(true);
        // Has to come before the erase, as the index is taken from the old size.
        this->clipSliders[this->activeClips.size() - 1]->SetValue(0.0f);
        this->activeClips.erase(it);
    }
    this->UpdateClipSliders();
}

//------------------------------------------------------------------------------
void
zGuiCharacterControlWindow::OnClipSlider(int index)
{
    zGuiHoriSliderGroup* s = this->clipSliders[(size_t)index].get_unsafe();
    z_assert_as(s, "0 != slider");
    const float value = s->GetValue();
    s->SetRightText(WeightText(value).Get());
    if (zGuiTextLabel* right = s->GetRightLabel())
    {
        // The text goes to the existing label too, so the number follows the knob at once.
        right->SetText(WeightText(value).Get());
    }
    if (index >= (int)this->activeClips.size())
    {
        return;
    }
    zAnimClipScheduler* scheduler = this->GetClipScheduler();
    int c = this->activeClips[(size_t)index];
    if (!scheduler->IsValidClip(c))
    {
        return;
    }
    // A clip that is not active and gets a weight above 0 starts from now instead of from its old
    // start time. This is tested before the new weight is written, while the clip still has its
    // old state.
    if (!scheduler->GetClip(c).IsActive() && (value > 0.0f))
    {
        scheduler->EditClip(c).startTime = (float)Now();
    }
    // The slider runs from 0 to 100 and the weight from 0 to 1, so 25 becomes 0.25.
    scheduler->EditClip(c).weight = value / 100.0f;
    scheduler->SetDirty(true);
}

//------------------------------------------------------------------------------
void
zGuiCharacterControlWindow::UpdateClipSliders()
{
    if (!this->HasCharacter() || !this->GetClipScheduler())
    {
        return;
    }
    zSkinAnimator* animator = this->refSkinAnimator.get();
    zAnimClipScheduler* scheduler = this->GetClipScheduler();
    for (int k = 0; k < (int)this->clipSliders.size(); k++)
    {
        zGuiHoriSliderGroup* s = this->clipSliders[(size_t)k].get_unsafe();
        if (!s)
        {
            continue;
        }
        if (k < (int)this->activeClips.size())
        {
            int c = this->activeClips[(size_t)k];
            // the name is shown as written, even with a '%' in it
            s->SetLeftText(zGuiHoriSliderGroup::EscapeFormat(animator->GetClipAt(c).name.Get()).Get());
            s->SetValue(100.0f * scheduler->GetClip(c).weight);
            s->SetRightText(WeightText(s->GetValue()).Get());
            // OnShow and OnHide are called only when the shown state changes, so the calls stay
            // paired however often this runs.
            if (!s->IsShown())
            {
                s->OnShow();
                s->SetShown(true);
            }
            // the labels at once, also while the page is not the one shown
            s->GetLeftLabel()->SetText(animator->GetClipAt(c).name.Get());
            s->GetRightLabel()->SetText(WeightText(s->GetValue()).Get());
        }
        else if (s->IsShown())
        {
            s->OnHide();
            s->SetShown(false);
        }
    }
}

//------------------------------------------------------------------------------
void
zGuiCharacterControlWindow::OnCharacterSelected()
{
    z_assert_as(this->refCharacterLister.isvalid(), "this->refCharacterLister.isvalid()");
    zGuiDirLister* lister = this->refCharacterLister.get();
    const char* dir = lister->GetDirectory();
    const char* sel = lister->GetSelection();
    if (!dir || !sel || !zNodeList::HasInstance())
    {
        return;
    }
    zString path(dir);
    path = path + "/" + sel;
    // A selection may be a directory; the character is then its "character.z2". For
    // "export:gfxlib/characters" and "man" that is "export:gfxlib/characters/man/character.z2".
    if (zFileServer2::Instance()->DirectoryExists(path))
    {
        path = path + "/character.z2";
    }
    zNodeList* list = zNodeList::Instance();
    // The order matters: the old entries go first, the default entry is made next, and the
    // character is loaded after it.
    list->Clear();
    list->CreateDefaultEntry();
    list->LoadObject(path);
    if (zTimeServer::HasInstance())
    {
        zTimeServer::Instance()->ResetTime();
    }
    zAmbienceBubbleHandler::Instance()->ApplyCurrentBubble();
}

//------------------------------------------------------------------------------
void
zGuiCharacterControlWindow::OnSkinListSelected()
{
    if (!this->HasCharacter3() || !this->refSkinListLister.isvalid())
    {
        return;
    }
    zGuiDirLister* lister = this->refSkinListLister.get();
    const char* dir = lister->GetDirectory();
    const char* sel = lister->GetSelection();
    zCharacter3Set* set = this->GetCharacterSet();
    if (!dir || !sel || !set)
    {
        return;
    }
    zString path(dir);
    path = path + "/" + sel;
    zRoot* parent = this->refSkinAnimator->GetParent();
    // The skin list is applied only if a zcharacter3node is found from the animator's parent on,
    // which includes the parent itself.
    if (!parent || !FindNodeByClass(parent, this->character3NodeClass))
    {
        return;
    }
    // ApplySkinList takes no argument, so the file name has to be set before it.
    set->SetSkinListFileName(path.Get());
    set->ApplySkinList();
}

//------------------------------------------------------------------------------
void
zGuiCharacterControlWindow::OnEvent(const zGuiEvent& event)
{
    zGuiWidget* w = event.GetWidget();
    const int type = event.GetType();
    if (w && ((zGuiEvent::SelectionChanged == type) || (zGuiEvent::SliderChanged == type)))
    {
        if ((zGuiEvent::SelectionChanged == type) && (w == this->refCharacterLister.get_unsafe()))
        {
            this->OnCharacterSelected();
        }
        else if ((zGuiEvent::SelectionChanged == type) && (w == this->refSkinListLister.get_unsafe()))
        {
            this->OnSkinListSelected();
        }
        // Fetched after the two listers are handled, because loading a character replaces the
        // scene contents and an earlier pointer might no longer hold.
        zCharacter3Set* set = this->GetCharacterSet();
        if (set && (zGuiEvent::SelectionChanged == type))
        {
            if (w == this->refSkinsView.get_unsafe())
            {
                int i = this->refSkinsView->GetSelectionIndex();
                if ((i >= 0) && (i < set->GetNumSkins()))
                {
                    // A click toggles the skin. The green colour follows when OnFrame next
                    // rebuilds the list.
                    set->SetSkinVisibleAt(i, !set->IsSkinVisibleAt(i));
                }
            }
            else if (w == this->refVariationsView.get_unsafe())
            {
                int i = this->refVariationsView->GetSelectionIndex();
                zCharacter3SkinAnimator* animator = (zCharacter3SkinAnimator*)this->refSkinAnimator.get();
                if ((i >= 0) && (i <= animator->GetNumVariations()))
                {
                    set->SetVariationIndex(i - 1);
                }
            }
        }
        if (this->HasCharacter() && this->GetClipScheduler())
        {
            if ((zGuiEvent::SelectionChanged == type) && (w == this->refAnimationsView.get_unsafe()))
            {
                this->OnClipSelected(this->refAnimationsView->GetSelectionIndex());
            }
            else if (zGuiEvent::SliderChanged == type)
            {
                // The position of the slider in the list is also the index of its clip, so the
                // loop finds both at once.
                for (int k = 0; k < (int)this->clipSliders.size(); k++)
                {
                    if (w == this->clipSliders[(size_t)k].get_unsafe())
                    {
                        this->OnClipSlider(k);
                        break;
                    }
                }
            }
        }
    }
    // The base class gets each event, including those already handled above.
    zGuiClientWindow::OnEvent(event);
}
