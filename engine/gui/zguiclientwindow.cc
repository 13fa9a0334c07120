//------------------------------------------------------------------------------
//  zguiclientwindow.cc
//------------------------------------------------------------------------------
#include "engine/gui/zguiclientwindow.h"

#include "engine/gui/zguibutton.h"
#include "engine/gui/zguievent.h"
#include "engine/gui/zguiformlayout.h"
#include "engine/gui/zguiserver.h"
#include "engine/gui/zguiskin.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zkernelserver.h"
#include "foundation/core/debug.h"

// Gives a window its frame: title bar, close button and size button as the flags ask for them, and
// a form layout for the content, created on show and released on hide. UpdateLayout places these
// parts whenever a shown window gets a new rect. Presses and releases on the title bar or size
// button arrive as events that start and end a drag; mouse moves in between work out a new rect
// from the values saved at its start and hand it to SetRect.
zImplementClass("zguiclientwindow", zGuiClientWindow, "zguiwindow", nullptr)

//------------------------------------------------------------------------------
zGuiClientWindow::zGuiClientWindow() :
    title("NoTitle"),
    flags(Movable | Resizable | Closeable | TitleBar),
    moving(false),
    resizing(false),
    dragStartMouse(0.0f, 0.0f),
    titleHeight(0.0f),
    ownBorderSet(false),
    ownBorder(0.0f, 0.0f, 0.0f, 0.0f),
    hitAreasOn(false),
    hitAreas(0, 8)
{
    // Screen coordinates run from 0 to 1, so the window starts out half the screen wide and half
    // the screen high.
    this->SetRect(zGuiRect(0.1f, 0.1f, 0.6f, 0.6f));
    this->fadeInTime = (double)0.2f;
    this->fadeOutTime = (double)0.2f;
}

zGuiClientWindow::~zGuiClientWindow() = default;

//------------------------------------------------------------------------------
void
zGuiClientWindow::SetTitle(const char* t)
{
    // Null becomes an empty title. The text is kept here as well because the title bar exists only
    // between show and hide, and OnShow fills a new bar from this member.
    this->title = t ? t : "";
    if (this->refTitleBar.isvalid())
    {
        this->refTitleBar->SetText(this->title.Get());
    }
}

const char*
zGuiClientWindow::GetTitle() const
{
    return this->title.IsValid() ? this->title.Get() : 0;
}

vector4
zGuiClientWindow::GetWindowBorder() const
{
    if (this->ownBorderSet)
    {
        return this->ownBorder;
    }
    zGuiSkin* skin = zGuiServer::Instance()->GetSkin();
    z_assert(skin);
    return skin->GetWindowBorder();
}

void
zGuiClientWindow::SetWindowBorder(const vector4& border)
{
    // x, y, z and w are the gaps at the left, top, right and bottom, as UpdateLayout reads them. A
    // shown window takes them over at its next layout.
    this->ownBorder = border;
    this->ownBorderSet = true;
}

void
zGuiClientWindow::SetHitAreas(const Util::Array<zGuiRect>& areas)
{
    this->hitAreas = areas;
    // An empty list switches the areas on too; Inside then finds no hit at all while the window is
    // shown and not a background window.
    this->hitAreasOn = true;
}

void
zGuiClientWindow::ClearHitAreas()
{
    this->hitAreas.Clear();
    this->hitAreasOn = false;
}

//------------------------------------------------------------------------------
void
zGuiClientWindow::OnShow()
{
    // OnHide has to come between two shows, as it releases the parts that must be gone here.
    z_assert(!this->refCloseButton.isvalid());
    z_assert(!this->refSizeButton.isvalid());
    z_assert(!this->refTitleBar.isvalid());
    z_assert(!this->refFormLayout.isvalid());
    zGuiServer* gui = zGuiServer::Instance();
    zGuiSkin* skin = gui->GetSkin();
    z_assert(skin);
    zKernelServer* ks = zKernelServer::Instance();

    if (!this->GetDefaultBrush())
    {
        this->SetDefaultBrush("window");
    }
    this->titleHeight = gui->ComputeScreenSpaceBrushSize("titlebar").y;
    // A title bar 0.04 high gives a minimum of 0.2 by 0.08, at which resizing with the mouse
    // stops.
    this->SetMinSize(vector2(5.0f * this->titleHeight, 2.0f * this->titleHeight));

    ks->PushCwd(this);
    if (this->HasTitleBar())
    {
        zGuiTextButton* bar = (zGuiTextButton*)ks->New("zguitextbutton", "TitleBar");
        bar->SetDefaultBrush("titlebar");
        // The same brush for all three looks, together with the zero pressed offset, keeps the bar
        // from changing when it is grabbed.
        bar->SetPressedBrush("titlebar");
        bar->SetHighlightBrush("titlebar");
        bar->SetText(this->title.Get());
        bar->SetColor(skin->GetTitleTextColor());
        bar->SetPressedOffset(vector2(0.0f, 0.0f));
        if (this->IsMovable())
        {
            bar->SetStickyMouse(true);
        }
        bar->OnShow();
        this->refTitleBar = bar;
    }
    if (this->IsCloseable())
    {
        zGuiButton* close = (zGuiButton*)ks->New("zguibutton", "CloseButton");
        close->SetDefaultBrush("close_n");
        close->SetPressedBrush("close_p");
        close->SetHighlightBrush("close_h");
        close->OnShow();
        this->refCloseButton = close;
    }
    if (this->IsResizable())
    {
        zGuiButton* size = (zGuiButton*)ks->New("zguibutton", "SizeButton");
        size->SetDefaultBrush("size_n");
        size->SetPressedBrush("size_p");
        size->SetHighlightBrush("size_h");
        size->SetStickyMouse(true);
        size->OnShow();
        this->refSizeButton = size;
    }
    // Depends on no flag, unlike the other parts, so a subclass can count on the layout once this
    // method has run.
    this->refFormLayout = (zGuiFormLayout*)ks->New("zguiformlayout", "Layout");
    ks->PopCwd();

    // still hidden: the parts are placed by the first SetRect while shown
    this->SetRect(this->rect);
    gui->RegisterEventListener(this);
    zGuiWindow::OnShow();
    // a client window shown as it is (not by a subclass) gets its parts placed too
    this->UpdateLayout(this->rect);
}

void
zGuiClientWindow::OnHide()
{
    // Comes first, so that this window no longer listens for events while its parts are being
    // released.
    zGuiServer::Instance()->UnregisterEventListener(this);
    if (this->refCloseButton.isvalid())
    {
        this->refCloseButton->Release();
        // The release must have destroyed the button, which clears the reference; one that stayed
        // valid would stop the next OnShow at its asserts.
        z_assert(!this->refCloseButton.isvalid());
    }
    if (this->refSizeButton.isvalid())
    {
        this->refSizeButton->Release();
        z_assert(!this->refSizeButton.isvalid());
    }
    if (this->refTitleBar.isvalid())
    {
        this->refTitleBar->Release();
        z_assert(!this->refTitleBar.isvalid());
    }
    if (this->refFormLayout.isvalid())
    {
        this->refFormLayout->Release();
        z_assert(!this->refFormLayout.isvalid());
    }
    // A window hidden in the middle of a drag may not see the ButtonUp, and a flag left set would
    // make it follow the mouse on the next show.
    this->moving = false;
    this->resizing = false;
    zGuiWindow::OnHide();
}

void
zGuiClientWindow::SetRect(const zGuiRect& r)
{
    if (this->shown)
    {
        // Lays out by the new rect passed in, since the base class takes it over only afterwards.
        this->UpdateLayout(r);
    }
    zGuiWindow::SetRect(r);
}

void
zGuiClientWindow::UpdateLayout(const zGuiRect& rect)
{
    zGuiServer* gui = zGuiServer::Instance();
    z_assert(gui->GetSkin());
    // The parts are placed relative to the window's top left corner, so only its size matters and
    // a plain move leaves their rects the same.
    const float W = rect.right - rect.left;
    const float H = rect.bottom - rect.top;
    if (this->refCloseButton.isvalid())
    {
        const vector2 s = gui->ComputeScreenSpaceBrushSize("close_n");
        // Centres the button in the title bar: a bar of 0.04 and a button of 0.03 leave 0.005
        // above and below.
        const float top = (this->titleHeight - s.y) * 0.5f;
        this->refCloseButton->SetRect(zGuiRect(W - (s.x + 0.005f), top, W - 0.005f, top + s.y));
    }
    if (this->refSizeButton.isvalid())
    {
        const vector2 s = gui->ComputeScreenSpaceBrushSize("size_n");
        this->refSizeButton->SetRect(zGuiRect(W - s.x, H - s.y, W, H));
    }
    float titleBarHeight = 0.0f;
    if (this->refTitleBar.isvalid())
    {
        this->refTitleBar->SetRect(zGuiRect(0.0f, 0.0f, W, this->titleHeight));
        titleBarHeight = this->titleHeight;
    }
    if (this->refFormLayout.isvalid())
    {
        const vector4 b = this->GetWindowBorder();
        float bottom = H - b.w;
        if (this->refSizeButton.isvalid())
        {
            // The content ends above the size button, which must therefore be placed first. With H
            // = 0.5, a button 0.03 high and a border of 0.01 the bottom is 0.46; without the
            // button it is 0.49.
            bottom = this->refSizeButton->GetRect().top - b.w;
        }
        this->refFormLayout->SetRect(zGuiRect(b.x, titleBarHeight + b.y, W - b.z, bottom));
    }
}

//------------------------------------------------------------------------------
void
zGuiClientWindow::OnEvent(const zGuiEvent& event)
{
    zGuiWidget* w = event.GetWidget();
    // The null test is needed because a part the window does not have is a null reference, which
    // an event without a widget would match.
    if (w && w == this->refTitleBar.get_unsafe())
    {
        if (this->IsMovable())
        {
            if (zGuiEvent::ButtonDown == event.GetType())
            {
                this->BeginMove();
            }
            else if (zGuiEvent::ButtonUp == event.GetType())
            {
                this->EndMove();
            }
        }
    }
    else if (w && w == this->refCloseButton.get_unsafe())
    {
        if (zGuiEvent::ButtonUp == event.GetType())
        {
            this->Close();
        }
    }
    else if (w && w == this->refSizeButton.get_unsafe())
    {
        if (zGuiEvent::ButtonDown == event.GetType())
        {
            this->BeginResize();
        }
        else if (zGuiEvent::ButtonUp == event.GetType())
        {
            this->EndResize();
        }
    }
    zGuiWindow::OnEvent(event);
}

void
zGuiClientWindow::BeginMove()
{
    z_assert(this->IsMovable());
    this->moving = true;
    // Mouse position and rect are saved together; OnMouseMoved adds the whole distance from here
    // each time, so clamping in one step does not carry over into the next.
    this->dragStartMouse = zGuiServer::Instance()->GetMousePos();
    this->dragStartRect = this->rect;
}

void
zGuiClientWindow::EndMove()
{
    this->moving = false;
}

void
zGuiClientWindow::BeginResize()
{
    z_assert(this->IsResizable());
    this->resizing = true;
    this->dragStartMouse = zGuiServer::Instance()->GetMousePos();
    this->dragStartRect = this->rect;
}

void
zGuiClientWindow::EndResize()
{
    this->resizing = false;
}

bool
zGuiClientWindow::OnMouseMoved(const vector2& mousePos)
{
    const float dx = mousePos.x - this->dragStartMouse.x;
    const float dy = mousePos.y - this->dragStartMouse.y;
    if (this->moving)
    {
        zGuiRect r = this->dragStartRect;
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
        // Taken before the clamping, so that the window is pushed back on screen at its full size:
        // 0.7 to 1.1 becomes 0.6 to 1.0.
        const float w = r.right - r.left;
        const float h = r.bottom - r.top;
        if (r.left < 0.0f)
        {
            r.left = 0.0f;
            r.right = w;
        }
        else if (r.right > 1.0f)
        {
            r.right = 1.0f;
            r.left = 1.0f - w;
        }
        if (r.top < 0.0f)
        {
            r.top = 0.0f;
            r.bottom = h;
        }
        else if (r.bottom > 1.0f)
        {
            r.bottom = 1.0f;
            r.top = 1.0f - h;
        }
        this->SetRect(r);
    }
    else if (this->resizing)
    {
        zGuiRect r = this->dragStartRect;
        r.right += dx;
        r.bottom += dy;
        if (r.right - r.left < this->minSize.x)
        {
            r.right = r.left + this->minSize.x;
        }
        if (r.bottom - r.top < this->minSize.y)
        {
            r.bottom = r.top + this->minSize.y;
        }
        // The screen edge comes after the minimum size and wins over it: with left at 0.9 and a
        // minimum width of 0.2, right is first raised to 1.1 and then cut to 1.0.
        r.right = r.right > 1.0f ? 1.0f : r.right;
        r.bottom = r.bottom > 1.0f ? 1.0f : r.bottom;
        this->SetRect(r);
    }
    return zGuiWindow::OnMouseMoved(mousePos);
}

bool
zGuiClientWindow::Inside(const vector2& p)
{
    if (this->hitAreasOn && this->shown && !this->background)
    {
        for (int i = 0; i < this->hitAreas.Size(); i++)
        {
            // Compared with the position as it comes in, edges included. The areas are not
            // relative to the window, and SetRect does not shift them along.
            const zGuiRect& r = this->hitAreas[i];
            if (r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom)
            {
                return true;
            }
        }
        return false;
    }
    return zGuiWindow::Inside(p);
}
