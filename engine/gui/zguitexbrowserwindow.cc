//------------------------------------------------------------------------------
//  zguitexbrowserwindow.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguitexbrowserwindow.h"

#include <cstdlib>

#include "engine/gfx2/ztexture2.h"
#include "engine/gui/zguibutton.h"
#include "engine/gui/zguievent.h"
#include "engine/gui/zguiserver.h"
#include "engine/gui/zguiskin.h"
#include "engine/gui/zguitextentry.h"
#include "engine/gui/zguitextureview.h"
#include "engine/gui/zguitextview.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zkernelserver.h"
#include "foundation/core/debug.h"

// Browses the children of the texture pool by a position that starts at 1. The arrow buttons
// arrive through OnEvent and a typed number through OnKeyUp; both end in ShowTexture, which picks
// the texture and refreshes entry, title, info text and picture. CountTextures walks the pool anew
// on each call and moves curTexIndex to where the current texture now stands, so the other methods
// call it before they rely on the position. OnShow creates the child widgets and OnHide releases
// them, while the current texture and its position stay for the next show.
zImplementClass("zguitexbrowserwindow", zGuiTexBrowserWindow, "zguiclientwindow", nullptr)

namespace
{
const char* const TexPoolPath = "/sys/share/rsrc/tex";
const int KeyReturn = 6;

// The format code is the index into this table, so the order matters: 0 is no format, 5 is
// A4R4G4B4, 8 is DXT1. A new text has to stand at the position of its code.
const char* const FormatNames[] = {
    "NoFormat (Error!)",
    "X8R8G8B8 (32-bit, no alpha)",
    "A8R8G8B8 (32-bit, 8 bit alpha)",
    "R5G6B5 (16-bit, no alpha)",
    "A1R5G5B5 (16-bit, 1 bit alpha)",
    "A4R4G4B4 (16-bit, 4 bit alpha)",
    "P8 palettized)",
    "G16R16 (two 16-bit integer channels)",
    "DXT1 (compressed w/o alpha)",
    "DXT2 (not supported)",
    "DXT3 (compressed with explicit alpha)",
    "DXT4 (not supported)",
    "DXT5 (compressed with interpolated alpha)",
    "R16F (one 16-bit float channel)",
    "G16R16F (two 16-bit float channels)",
    "A16B16G16R16F (four 16-bit float channels)",
    "R32F (one 32-bit float channel)",
    "G32R32F (two 32-bit float channels)",
    "A32B32G32R32F (four 32-bit float channels)",
};
} // namespace

//------------------------------------------------------------------------------
zGuiTexBrowserWindow::zGuiTexBrowserWindow() :
    curTexIndex(0)
{
}

zGuiTexBrowserWindow::~zGuiTexBrowserWindow() = default;

const char*
zGuiTexBrowserWindow::FormatName(int format)
{
    // Taken from the table itself, so the range check follows when a text is added. With 19 texts
    // the codes 0 to 18 are valid, and -1 or 19 gives "Unknown!".
    const int n = (int)(sizeof(FormatNames) / sizeof(FormatNames[0]));
    return (format >= 0 && format < n) ? FormatNames[format] : "Unknown!";
}

const char*
zGuiTexBrowserWindow::TypeName(int type)
{
    // The codes have a gap: 1 has no text of its own and shares the default with negative values
    // and those above 4.
    switch (type)
    {
        case 0: return "NoType (Error!)";
        case 2: return "2D";
        case 3: return "3D";
        case 4: return "Cube";
        default: return "Unknown???";
    }
}

/// the texture pool, or null when the resource server has none
zRoot*
zGuiTexBrowserWindow::Pool()
{
    // The lookup is repeated only while the reference is invalid, so a pool that appears later is
    // found by the next call.
    if (!this->refTexPool.isvalid())
    {
        this->refTexPool = zKernelServer::Instance()->Lookup(TexPoolPath);
    }
    return this->refTexPool.get_unsafe();
}

void
zGuiTexBrowserWindow::SetEntryText(int value)
{
    // The entry exists only between OnShow and OnHide; outside that time the call does nothing.
    if (zGuiTextEntry* entry = this->refIndexEntry.get_unsafe())
    {
        zString s;
        s.Format("%d", value);
        entry->SetText(s.Get());
    }
}

//------------------------------------------------------------------------------
int
zGuiTexBrowserWindow::CountTextures()
{
    zRoot* pool = this->Pool();
    if (!pool)
    {
        return 0;
    }
    zTexture2* cur = this->refCurrentTexture.get_unsafe();
    int count = 0;
    for (zRoot* c = pool->GetHead(); c; c = c->GetSucc())
    {
        count++;
        // The count is raised before the comparison, so the third child gets position 3. If a
        // texture is inserted ahead of a current one at 2, the position moves to 3. A current
        // texture that is not in the pool leaves curTexIndex as it was.
        if (cur && c == cur)
        {
            this->curTexIndex = count;
        }
    }
    return count;
}

void
zGuiTexBrowserWindow::ShowTexture(int index)
{
    const int count = this->CountTextures();
    // A position past the end becomes the last one: 12 in a pool of 8 shows texture 8. In an empty
    // pool it becomes 0.
    if (index > count)
    {
        this->SetEntryText(count);
        index = count;
    }
    if (zRoot* pool = this->Pool())
    {
        // Positions start at 1, so an index of 0 matches no child and refCurrentTexture keeps its
        // value.
        int pos = 1;
        for (zRoot* c = pool->GetHead(); c; c = c->GetSucc(), pos++)
        {
            if (pos == index)
            {
                // The cast is not checked at run time; it relies on the pool holding nothing but
                // textures.
                this->refCurrentTexture = (zTexture2*)c;
                break;
            }
        }
    }
    // The new texture has to be in refCurrentTexture by now: UpdateTitle calls CountTextures,
    // which would otherwise set the position back to that of the previous texture.
    this->curTexIndex = index;
    this->SetEntryText(index);
    this->UpdateTitle();
    this->UpdateInfoField();
    this->UpdateTexView();
}

void
zGuiTexBrowserWindow::NextTexture()
{
    // Counting also realigns curTexIndex, so the step starts from where the texture stands now. At
    // 8 of 8 the test 9 <= 8 fails and the last texture stays.
    const int count = this->CountTextures();
    if (this->curTexIndex + 1 <= count)
    {
        this->ShowTexture(this->curTexIndex + 1);
    }
}

void
zGuiTexBrowserWindow::PrevTexture()
{
    // Called only for its correction of curTexIndex; the count itself is not needed. At position 1
    // the test below fails, so there is no wrap to the end.
    this->CountTextures();
    if (this->curTexIndex - 1 > 0)
    {
        this->ShowTexture(this->curTexIndex - 1);
    }
}

void
zGuiTexBrowserWindow::UpdateTitle()
{
    // Must come before the Format call, because it can change the curTexIndex printed there.
    const int count = this->CountTextures();
    zString t;
    t.Format("Texture Browser (%d / %d)", this->curTexIndex, count);
    this->SetTitle(t.Get());
}

void
zGuiTexBrowserWindow::UpdateTexView()
{
    if (zGuiTextureView* view = this->refTexView.get_unsafe())
    {
        view->SetTexture(this->refCurrentTexture.get_unsafe());
    }
}

void
zGuiTexBrowserWindow::UpdateInfoField()
{
    zGuiTextView* info = this->refInfoField.get_unsafe();
    if (!info)
    {
        return;
    }
    // The lines below are appended, so without this the text of the previous texture would remain
    // above them.
    info->ClearLines();
    zTexture2* tex = this->refCurrentTexture.get_unsafe();
    if (tex)
    {
        zString line;
        // A texture without a filename is listed by its object name instead.
        if (tex->GetFilename().IsEmpty())
        {
            line.Format("Name:\t\t%s", tex->GetName());
        }
        else
        {
            line.Format("Filename:\t%s", tex->GetFilename().Get());
        }
        info->AppendLine(line.Get());

        zString flags = "Flags:\t\t";
        // The two bits are tested independently: 6 prints both words, 2 only "RenderTarget". Other
        // bits are not listed, so a usage of 1 prints "none".
        const int usage = tex->GetUsage();
        if (usage & 2)
        {
            flags = flags + zString("RenderTarget ");
        }
        if (usage & 4)
        {
            flags = flags + zString("Dynamic ");
        }
        if (0 == (usage & 6))
        {
            flags = flags + zString("none");
        }
        info->AppendLine(flags.Get());

        line.Format("Type:\t\t%s", TypeName((int)tex->GetType()));
        info->AppendLine(line.Get());
        line.Format("Format:\t\t%s", FormatName((int)tex->GetFormat()));
        info->AppendLine(line.Get());
        line.Format("Dimension:\t%d x %d, %d mip levels", tex->GetWidth(), tex->GetHeight(), tex->GetNumMipLevels());
        info->AppendLine(line.Get());
        // A kByte is 1000 bytes here, not 1024: 87400 bytes print as 87.4.
        line.Format("Memory Size:\t%.1f kByte", (double)tex->GetByteSize() / 1000.0);
        info->AppendLine(line.Get());
    }
    else
    {
        info->AppendLine("No Texture!");
    }
    // Comes after the last AppendLine so that the slider is updated for the complete text.
    info->UpdateSlider();
}

//------------------------------------------------------------------------------
void
zGuiTexBrowserWindow::OnShow()
{
    zGuiClientWindow::OnShow();
    this->SetTitle("Texture Browser");
    zGuiServer* gui = zGuiServer::Instance();
    zKernelServer* ks = zKernelServer::Instance();
    zGuiFormLayout* form = this->refFormLayout.get();
    // Makes the form the parent of every widget created below, until PopCwd.
    ks->PushCwd(form);

    zGuiButton* prevBtn = (zGuiButton*)ks->New("zguibutton", "Prev");
    z_assert_as(prevBtn, "prevBtn");
    prevBtn->SetDefaultBrush("arrowleft_n");
    prevBtn->SetPressedBrush("arrowleft_p");
    prevBtn->SetHighlightBrush("arrowleft_h");
    const vector2 prevSize = gui->ComputeScreenSpaceBrushSize("arrowleft_n");
    // Equal minimum and maximum pin the button to the size of its brush, so the layout cannot
    // stretch it.
    prevBtn->SetMinSize(prevSize);
    prevBtn->SetMaxSize(prevSize);
    form->AttachForm(prevBtn, zGuiFormLayout::Top, 0.0f);
    form->AttachForm(prevBtn, zGuiFormLayout::Left, 0.0f);
    prevBtn->OnShow();
    prevBtn->SetShown(true);
    this->refPrevButton = prevBtn;

    zGuiButton* nextBtn = (zGuiButton*)ks->New("zguibutton", "Next");
    z_assert_as(nextBtn, "nextBtn");
    nextBtn->SetDefaultBrush("arrowright_n");
    nextBtn->SetPressedBrush("arrowright_p");
    nextBtn->SetHighlightBrush("arrowright_h");
    const vector2 nextSize = gui->ComputeScreenSpaceBrushSize("arrowright_n");
    nextBtn->SetMinSize(nextSize);
    nextBtn->SetMaxSize(nextSize);
    form->AttachForm(nextBtn, zGuiFormLayout::Top, 0.0f);
    form->AttachWidget(nextBtn, zGuiFormLayout::Left, prevBtn, 0.0f);
    nextBtn->OnShow();
    nextBtn->SetShown(true);
    this->refNextButton = nextBtn;

    zGuiTextEntry* entry = (zGuiTextEntry*)ks->New("zguitextentry", "textureindexentry");
    z_assert_as(entry, "entry");
    entry->SetText("0");
    entry->SetDefaultBrush("textentry_n");
    entry->SetPressedBrush("textentry_p");
    entry->SetHighlightBrush("textentry_h");
    // the skin's entry colours: the bundled light entry face would hide white text
    entry->SetCursorBrush("textcursor");
    entry->SetColor(gui->GetSkin()->GetEntryTextColor());
    vector2 entrySize = entry->GetTextExtent();
    // The extent is taken with "0" as the text, so the entry is five such digits wide: 0.01
    // becomes 0.05. Minimum and maximum are equal, so typing does not resize it.
    entrySize.x *= 5.0f;
    entry->SetMinSize(entrySize);
    entry->SetMaxSize(entrySize);
    form->AttachForm(entry, zGuiFormLayout::Top, 0.0f);
    form->AttachWidget(entry, zGuiFormLayout::Left, nextBtn, 0.01f);
    entry->OnShow();
    entry->SetShown(true);
    this->refIndexEntry = entry;

    zGuiTextView* info = (zGuiTextView*)ks->New("zguitextview", "InfoField");
    z_assert_as(info, "infoField");
    form->AttachWidget(info, zGuiFormLayout::Top, prevBtn, 0.005f);
    form->AttachForm(info, zGuiFormLayout::Left, 0.0f);
    form->AttachForm(info, zGuiFormLayout::Right, 0.0f);
    // The lower edge sits at the relative position 0.25 of the form; the texture view hangs below
    // it and takes the rest.
    form->AttachPos(info, zGuiFormLayout::Bottom, 0.25f);
    info->OnShow();
    info->SetShown(true);
    this->refInfoField = info;

    zGuiTextureView* view = (zGuiTextureView*)ks->New("zguitextureview", "TexView");
    z_assert_as(view, "texView");
    view->SetDefaultBrush("pink");
    form->AttachWidget(view, zGuiFormLayout::Top, info, 0.005f);
    form->AttachForm(view, zGuiFormLayout::Left, 0.005f);
    form->AttachForm(view, zGuiFormLayout::Right, 0.005f);
    form->AttachForm(view, zGuiFormLayout::Bottom, 0.005f);
    view->OnShow();
    view->SetShown(true);
    this->refTexView = view;

    ks->PopCwd();
    this->SetRect(zGuiRect(0.0f, 0.0f, 0.4f, 0.6f));
    // Needs all attachments from above, and reads rect only after SetRect has been called.
    this->UpdateLayout(this->rect);
    // Has to be last, because it fills the entry, info field and view through the references set
    // above. The first show goes from position 0 to texture 1; a reopened window that stood at 3
    // of 8 shows 4.
    this->NextTexture();
}

void
zGuiTexBrowserWindow::OnHide()
{
    // Each widget is tested first, since a reference may be unset or its widget already gone.
    // refCurrentTexture and curTexIndex are left alone, which is how the position outlasts the
    // hide.
    if (this->refPrevButton.isvalid())
    {
        this->refPrevButton->Release();
    }
    if (this->refNextButton.isvalid())
    {
        this->refNextButton->Release();
    }
    if (this->refInfoField.isvalid())
    {
        zGuiTextView* info = this->refInfoField.get();
        info->OnHide();
        info->SetShown(false);
        info->Release();
    }
    if (this->refTexView.isvalid())
    {
        this->refTexView->Release();
    }
    if (this->refIndexEntry.isvalid())
    {
        this->refIndexEntry->Release();
    }
    zGuiClientWindow::OnHide();
}

void
zGuiTexBrowserWindow::OnKeyUp(int key)
{
    // Whether the entry is being edited is not asked: any release of Return that reaches the
    // window applies the number in it.
    if (KeyReturn != key || !this->refIndexEntry.isvalid())
    {
        return;
    }
    const char* text = this->refIndexEntry->GetText();
    // leading digits as atoi reads them, kept inside int; no number or a negative one is 0
    const long v = strtol(text ? text : "", nullptr, 10);
    // "12abc" gives 12, "-3" gives 0 and 3000000000 gives 2147483647, which ShowTexture then cuts
    // to the pool size.
    const int index = (v < 0) ? 0 : (v > 2147483647L ? 2147483647 : (int)v);
    this->ShowTexture(index);
}

void
zGuiTexBrowserWindow::OnEvent(const zGuiEvent& event)
{
    if (zGuiEvent::ButtonUp == event.GetType())
    {
        zGuiWidget* w = event.GetWidget();
        // The test of w matters because the button reference may be null as well, and an event
        // without a widget would then match it.
        if (w && w == this->refPrevButton.get_unsafe())
        {
            this->PrevTexture();
        }
        else if (w && w == this->refNextButton.get_unsafe())
        {
            this->NextTexture();
        }
    }
    zGuiClientWindow::OnEvent(event);
}
