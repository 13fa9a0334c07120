//------------------------------------------------------------------------------
//  hventity.cc
//------------------------------------------------------------------------------
#include "game/entities/hventity.h"
#include <cerrno>
#include <climits>
#include <cstdlib>
#include "framework/attr/attributes.h"
#include "game/messages/hvmessages.h"

namespace Game
{
// Supplies what map entities share: the marker state, the world transform and the token format of
// state texts. Marker changes go through SetMarkerState, which tells the graphics, while
// RestoreMarkerState in the header only stores. Subclasses write tokens with EscapeToken and read
// them with ReadIntToken, ReadBoolToken or UnescapeToken after SplitState has cut the text.
// Escaping has to come before joining and unescaping after splitting, or a "-" inside a value
// would count as a separator.
FoundationImplementClass(Game::HvEntity, Game::Entity);

HvEntity::HvEntity() :
    entityType(PlainEntity),
    menuType(NoMenu),
    isMoving(false),
    isTurning(false),
    moveFinished(false),
    markerState(1)
{
}

HvEntity::~HvEntity()
{
}

//------------------------------------------------------------------------------
void
HvEntity::SetMarkerState(int state)
{
    if (state == this->markerState)
    {
        return;
    }
    Ptr<Message::ShowUnitMarker> msg = Message::ShowUnitMarker::Create();
    // Going from 1 to 2 still sends a message, though both are shown; only an equal state is
    // skipped.
    msg->show = (1 == state || 2 == state);
    this->SendSync(msg);
    this->markerState = state;
}

void
HvEntity::SetFinished(bool finished)
{
    this->SetMarkerState(finished ? 3 : 1);
}

void
HvEntity::ToggleMarkerBlink()
{
    this->SetMarkerState(2 == this->markerState ? 3 : 2);
}

//------------------------------------------------------------------------------
matrix44
HvEntity::GetWorldTransform() const
{
    if (this->HasAttr(Attr::Transform))
    {
        return this->Entity::GetMatrix44(Attr::Transform);
    }
    return this->GetTransform();
}

void
HvEntity::SetWorldTransform(const matrix44& m)
{
    // The flag repeats the test in GetWorldTransform, so the value read back is the one set here,
    // whether it comes from the row or the cache.
    this->SetTransform(m, this->HasAttr(Attr::Transform));
}

//------------------------------------------------------------------------------
zString
HvEntity::WriteState()
{
    return EscapeToken(zString::FromInt(this->markerState));
}

bool
HvEntity::ReadState(const Util::Array<zString>&)
{
    return true;
}

//------------------------------------------------------------------------------
zString
HvEntity::EscapeToken(const zString& token)
{
    zString out;
    // "%" is escaped as well so that a name really containing "%2D" survives: it is written as
    // "%252D" and read back as "%2D". The number -1 becomes "%2D1".
    for (const char* c = token.Get(); *c; c++)
    {
        if ('%' == *c)
        {
            out.Append("%25");
        }
        else if ('-' == *c)
        {
            out.Append("%2D");
        }
        else
        {
            char s[2] = { *c, 0 };
            out.Append(s);
        }
    }
    return out;
}

zString
HvEntity::UnescapeToken(const zString& token)
{
    zString out;
    for (const char* c = token.Get(); *c; c++)
    {
        // The tests run left to right and stop at the terminating zero, so a "%" at the end of the
        // text is not read past and is copied as it is.
        if ('%' == c[0] && '2' == c[1] && ('D' == c[2] || 'd' == c[2]))
        {
            out.Append("-");
            c += 2;
        }
        else if ('%' == c[0] && '2' == c[1] && '5' == c[2])
        {
            out.Append("%");
            c += 2;
        }
        else
        {
            char s[2] = { *c, 0 };
            out.Append(s);
        }
    }
    return out;
}

Util::Array<zString>
HvEntity::SplitState(const zString& text)
{
    Util::Array<zString> tokens;
    const char* start = text.Get();
    for (const char* c = start;; c++)
    {
        // The terminator closes the last token too: "a--b" gives "a", "" and "b", "a-" gives "a"
        // and "", and an empty text gives one empty token.
        if ('-' == *c || 0 == *c)
        {
            zString tok;
            if (c > start)
            {
                tok = text.ExtractRange(int(start - text.Get()), int(c - start));
            }
            tokens.Append(tok);
            if (0 == *c)
            {
                break;
            }
            start = c + 1;
        }
    }
    return tokens;
}

//------------------------------------------------------------------------------
bool
HvEntity::ReadIntToken(const zString& token, const char* className, const char* what, int& out)
{
    zString text = UnescapeToken(token);
    const char* s = text.Get();
    char* end = 0;
    errno = 0;
    // strtol would skip leading blanks and take an empty text as 0. Here end stays 0 for a leading
    // space or tab and for an empty token, which the next test refuses.
    long v = (*s == ' ' || *s == '\t' || *s == 0) ? 0 : strtol(s, &end, 10);
    // *end refuses trailing characters, as in "12a". ERANGE is needed beside the int limits
    // because where long is 32 bits strtol clamps to those very limits.
    if (0 == end || *end != 0 || ERANGE == errno || v < INT_MIN || v > INT_MAX)
    {
        z_printf("%s::ReadState(): '%s' is no number for %s!\n", className, Core::QuotedText(text.Get()).Get(), what);
        return false;
    }
    out = int(v);
    return true;
}

bool
HvEntity::ReadBoolToken(const zString& token, const char* className, const char* what, bool& out)
{
    zString text = UnescapeToken(token);
    if (!text.IsValidBool())
    {
        z_printf("%s::ReadState(): '%s' is no boolean for %s!\n", className, Core::QuotedText(text.Get()).Get(), what);
        return false;
    }
    out = text.AsBool();
    return true;
}
} // namespace Game
