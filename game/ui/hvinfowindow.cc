//------------------------------------------------------------------------------
//  hvinfowindow.cc
//------------------------------------------------------------------------------
#include "game/ui/hvinfowindow.h"

#include <cmath>

#include "framework/loader/userprofile.h"
#include "framework/ui/canvas.h"
#include "framework/ui/event.h"
#include "framework/ui/label.h"
#include "framework/ui/textlabel.h"
#include "game/managers/gui/hvguimanager.h"
#include "game/ui/hvwindowparts.h"

FoundationImplementClass(UI::HvInfoWindow, UI::HvMoveableWindow);
FoundationImplementClass(UI::HvInfoWndIcons, UI::HvMoveableWindow);

namespace UI
{
namespace
{
// Stands in for the selection picture and the line icons when they have nothing to show; the
// production strip uses EmptyIcon instead.
const char* const NoPicture = "textures:characters/none.dds";
const char* const EmptyIcon = "textures:gui/icon_empty.dds";
const char* const ShowKey = "InfoboxShow";
const char* const PosKey = "InfoboxPos";

// Builds the element names of the numbered places, for example "Icon" and 3 to "Icon3".
zString
Numbered(const char* prefix, int n)
{
    zString s;
    s.Format("%s%d", prefix, n);
    return s;
}

/// the profile's stream at "/Profile", or null without a profile
zStream*
ProfileStream()
{
    Loader::UserProfile* profile = Loader::UserProfile::GetCurrent();
    if (!profile)
    {
        return 0;
    }
    // A profile that is still closed is opened on demand; null comes back only when there is none
    // or opening fails, so callers have to test the result.
    if (!profile->IsOpen() && !profile->Open())
    {
        return 0;
    }
    return &profile->GetStream();
}

/// a stored place lies on the screen; anything else is ignored
bool
UsablePlace(const vector3& p)
{
    // The limits are inclusive and apply to the window's centre. A window that has slid out to the
    // right has its centre beyond 1 and is refused, which is why SavePlace does not store that
    // position.
    return std::isfinite(p.x) && std::isfinite(p.y) && p.x >= 0.0f && p.x <= 1.0f && p.y >= 0.0f && p.y <= 1.0f;
}
} // namespace

//------------------------------------------------------------------------------
HvInfoWndIcons::HvInfoWndIcons()
{
}

HvInfoWndIcons::~HvInfoWndIcons()
{
}

void
HvInfoWndIcons::Open()
{
    if (this->IsOpen())
    {
        return;
    }
    this->SetResourceName("gui/infownd_icons");
    HvMoveableWindow::Open();
    // The strip has no place of its own: HvInfoWindow puts it next to itself, so the user must not
    // be able to drag it away.
    this->SetDraggable(false);
    // Comes after the base class has opened the window, because Clear works on the canvas and does
    // nothing without one.
    this->Clear();
}

void
HvInfoWndIcons::Close()
{
    if (this->IsOpen())
    {
        HvMoveableWindow::Close();
    }
}

void
HvInfoWndIcons::Clear()
{
    Canvas* canvas = this->GetCanvas();
    for (int i = 0; canvas && i < NumIcons; i++)
    {
        if (Label* icon = Parts::Find<Label>(canvas, Numbered("Icon", i).Get()))
        {
            icon->SetTexture(EmptyIcon);
            icon->SetDirty();
        }
    }
}

void
HvInfoWndIcons::SetIcons(const Util::Array<zString>& textures)
{
    // Emptying first keeps pictures of a longer earlier list from staying behind: three textures
    // fill "Icon0" to "Icon2", and "Icon3" to "Icon10" end up empty.
    this->Clear();
    Canvas* canvas = this->GetCanvas();
    for (int i = 0; canvas && i < textures.Size() && i < NumIcons; i++)
    {
        if (Label* icon = Parts::Find<Label>(canvas, Numbered("Icon", i).Get()))
        {
            icon->SetTexture(textures[i]);
            icon->SetDirty();
        }
    }
}

//------------------------------------------------------------------------------
HvInfoWindow* HvInfoWindow::Singleton = 0;

HvInfoWindow::HvInfoWindow() :
    iconLines(0, 8),
    textLines(0, 8),
    iconRows(0)
{
    z_assert(0 == Singleton);
    Singleton = this;
    this->SetResourceName("gui/infownd");
}

HvInfoWindow::~HvInfoWindow()
{
    // The strip is a window of its own and would outlive this one if it were still open here.
    if (this->iconsWindow.isvalid() && this->iconsWindow->IsOpen())
    {
        this->iconsWindow->Close();
    }
    this->iconsWindow = 0;
    z_assert(Singleton);
    Singleton = 0;
}

HvInfoWindow*
HvInfoWindow::Instance()
{
    z_assert(0 != Singleton);
    return Singleton;
}

Label*
HvInfoWindow::GetIconLine(int line) const
{
    return (line >= 1 && line <= this->iconLines.Size()) ? this->iconLines[line - 1].get_unsafe() : 0;
}

TextLabel*
HvInfoWindow::GetTextLine(int line) const
{
    return (line >= 1 && line <= this->textLines.Size()) ? this->textLines[line - 1].get_unsafe() : 0;
}

void
HvInfoWindow::Open()
{
    if (this->IsOpen())
    {
        return;
    }
    this->SetAdaptToAspect(false);
    HvMoveableWindow::Open();
    // The arrays still hold the labels bound by an earlier opening. Without clearing, the new ones
    // would be appended behind them and GetIconLine(1) would return an old label.
    this->iconLines.Clear();
    this->textLines.Clear();
    this->RestorePlace();
    Canvas* canvas = this->GetCanvas();
    for (int i = 1; i <= NumLines; i++)
    {
        if (Label* icon = Parts::Find<Label>(canvas, Numbered("IconLine", i).Get()))
        {
            icon->SetTexture(NoPicture);
            this->iconLines.Append(icon);
        }
        if (TextLabel* text = Parts::Find<TextLabel>(canvas, Numbered("TextLine", i).Get()))
        {
            text->SetText("");
            this->textLines.Append(text);
        }
    }
    this->descriptionLabel = Parts::Find<TextLabel>(canvas, "TextLabel1");
    this->titleLabel = Parts::Find<TextLabel>(canvas, "TextLabel");
    this->selectionIcon = Parts::Find<Label>(canvas, "IconSelection");
    // Has to follow the binding above, since Clear reaches the title, description and picture
    // through these members.
    this->Clear();
}

void
HvInfoWindow::RestorePlace()
{
    if (zStream* stream = ProfileStream())
    {
        if (stream->HasAttr(PosKey))
        {
            const vector3 p = stream->GetVector3(PosKey);
            // An unusable stored place leaves restPosition unchanged, so the choice below still
            // has a value to work with.
            if (UsablePlace(p))
            {
                this->restPosition = vector2(p.x, p.y);
            }
        }
        if (stream->HasAttr(ShowKey))
        {
            this->onScreen = stream->GetBool(ShowKey);
        }
    }
    if (this->onScreen)
    {
        // A rest position of exactly (0, 0) means that no place is known yet, and the default
        // below is used.
        if (this->restPosition.x != 0.0f || this->restPosition.y != 0.0f)
        {
            this->PlaceAt(this->restPosition);
        }
        else
        {
            // Positions are window centres, so half the extent from the edges puts the window
            // flush into the top right corner: an extent of 0.3 by 0.4 gives (0.85, 0.2).
            this->restPosition = vector2(1.0f - this->extent.x / 2.0f, this->extent.y / 2.0f);
            this->MoveTo(this->restPosition);
        }
    }
    else
    {
        // Parks the window just outside the right edge: with a width of 0.3 the centre is at 1.15
        // and the left side at 1.0. restPosition is not touched and keeps the place on the screen.
        this->PlaceAt(vector2(this->extent.x / 2.0f + 1.0f, this->extent.y / 2.0f));
    }
}

void
HvInfoWindow::SavePlace()
{
    zStream* stream = ProfileStream();
    if (!stream)
    {
        return;
    }
    // While the window is slid out, its position lies off the screen and would be refused at the
    // next opening, so the rest position is stored instead.
    const vector2 p = this->onScreen ? this->position : this->restPosition;
    stream->SetBool(ShowKey, this->onScreen);
    stream->SetVector3(PosKey, vector3(p.x, p.y, 0.0f));
}

void
HvInfoWindow::Close()
{
    if (!this->IsOpen())
    {
        return;
    }
    this->SavePlace();
    if (this->iconsWindow.isvalid())
    {
        this->iconsWindow->Close();
    }
    HvMoveableWindow::Close();
}

bool
HvInfoWindow::HandleEvent(Event* e)
{
    if (e->GetName() == "CloseInfoWnd")
    {
        Parts::ClickSound();
        if (Managers::HvGuiManager::HasInstance())
        {
            // The window does not move itself; the GUI manager slides window 12, which is this
            // one.
            Managers::HvGuiManager::Instance()->ToggleWindowSlide(12);
        }
        return true;
    }
    return false;
}

void
HvInfoWindow::OnFrame()
{
    // Only a drag is followed here; in other cases the strip stays where ShowIcons put it.
    if (this->dragging && this->iconsWindow.isvalid())
    {
        this->iconsWindow->PlaceAt(this->IconsPosition());
    }
    HvMoveableWindow::OnFrame();
}

void
HvInfoWindow::SetTitle(const zString& name, int owner)
{
    if (!this->GetCanvas())
    {
        return;
    }
    // The name serves twice: as locale key for the title and as part of the picture's file name
    // below.
    Parts::SetText(this->titleLabel.get_unsafe(), Parts::Localized(name));
    if (this->selectionIcon.isvalid())
    {
        zString picture;
        // Without an owner the picture has no number: "tank" with owner 0 gives "icon_tank.dds",
        // with owner 2 "icon_tank_2.dds".
        if (owner <= 0)
        {
            picture.Format("textures:/gui/icon_%s.dds", name.Get());
        }
        else
        {
            picture.Format("textures:/gui/icon_%s_%d.dds", name.Get(), owner);
        }
        this->selectionIcon->SetTexture(picture);
    }
}

void
HvInfoWindow::SetDescription(const zString& text)
{
    if (this->GetCanvas())
    {
        Parts::SetText(this->descriptionLabel.get_unsafe(), text);
    }
}

void
HvInfoWindow::SetLineIcon(const zString& icon, int line)
{
    if (!this->GetCanvas() || line < 1 || line > NumLines)
    {
        return;
    }
    if (Label* l = this->GetIconLine(line))
    {
        zString name;
        // Callers pass only the middle of the file name: "armor" selects "icon_infownd_armor.dds".
        name.Format("textures:/gui/icon_infownd_%s.dds", icon.Get());
        l->SetTexture(name);
    }
}

void
HvInfoWindow::SetLineValue(int value, int line)
{
    if (!this->GetCanvas() || line < 1 || line > NumLines)
    {
        return;
    }
    if (TextLabel* t = this->GetTextLine(line))
    {
        zString s;
        s.Format("%d", value);
        t->SetText(s);
    }
}

void
HvInfoWindow::SetLineText(const zString& text, int line)
{
    if (!this->GetCanvas() || line < 1 || line > NumLines)
    {
        return;
    }
    if (TextLabel* t = this->GetTextLine(line))
    {
        t->SetText(text);
    }
}

// Resets the texts and pictures of this window only; the production strip is emptied by HideIcons.
void
HvInfoWindow::Clear()
{
    if (!this->GetCanvas())
    {
        return;
    }
    if (this->descriptionLabel.isvalid())
    {
        this->descriptionLabel->SetText("");
    }
    if (this->titleLabel.isvalid())
    {
        this->titleLabel->SetText("");
    }
    if (this->selectionIcon.isvalid())
    {
        this->selectionIcon->SetTexture(NoPicture);
    }
    for (int i = 0; i < this->iconLines.Size(); i++)
    {
        this->iconLines[i]->SetTexture(NoPicture);
    }
    for (int i = 0; i < this->textLines.Size(); i++)
    {
        this->textLines[i]->SetText("");
    }
}

void
HvInfoWindow::ShowIcons(const Util::Array<zString>& textures)
{
    if (!this->IsOpen() || !this->onScreen || !this->IsVisible())
    {
        return;
    }
    // The strip is created at the first use and then kept, so later calls only refill and show it.
    if (!this->iconsWindow.isvalid())
    {
        this->iconsWindow = HvInfoWndIcons::Create();
    }
    if (!this->iconsWindow->IsOpen())
    {
        this->iconsWindow->Open();
    }
    this->iconsWindow->SetIcons(textures);
    const int c = textures.Size();
    // The picture count in rows of three, rounded, is taken from four: 11 pictures give 4 - 4 = 0,
    // 5 give 4 - 2 = 2, and 3 give 4 - 1 = 3. IconsPosition needs the result, so it is set before
    // the strip is placed.
    this->iconRows = 4 - int(std::floor(float(c) / 3.0f + 0.5f));
    this->iconsWindow->PlaceAt(this->IconsPosition());
    this->iconsWindow->Show();
}

void
HvInfoWindow::HideIcons()
{
    if (this->iconsWindow.isvalid())
    {
        // The strip stays open while hidden, which lets the next ShowIcons skip the opening.
        this->iconsWindow->Clear();
        this->iconsWindow->Hide();
    }
}

vector2
HvInfoWindow::IconsPosition() const
{
    const vector2 iconsExtent = this->iconsWindow.isvalid() ? this->iconsWindow->GetExtent() : vector2();
    // Half of both heights is the distance between the two centres at which the windows just
    // touch.
    const float half = (this->extent.y + iconsExtent.y) / 2.0f;
    if (this->position.y > 0.52f)
    {
        // y grows downwards. The strip goes up by the touching distance and back down by iconRows
        // rows of 1/3.9 of its height, so a shorter list stands closer. With y 0.8, heights 0.2
        // and 0.39 and iconRows 2, this gives 0.8 - (0.295 - 0.2) = 0.705.
        return vector2(this->position.x, this->position.y - (half - float(this->iconRows) * iconsExtent.y / 3.9f));
    }
    return vector2(this->position.x, this->position.y + half);
}
} // namespace UI
