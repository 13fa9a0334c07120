//------------------------------------------------------------------------------
//  actionreader.cc
//------------------------------------------------------------------------------
#include "framework/story/actionreader.h"
#include "foundation/core/debug.h"
#include "framework/story/entityaccess.h"
#include "framework/conditions/condition.h"
#include "framework/actions/action.h"
#include "framework/foundation/factory.h"

namespace Story
{
// Converts between typed values and one text of separated, escaped tokens. The two directions keep
// separate state: the write methods all end in WriteToken, which appends to text, while SetText
// fills tokens and the read methods take them in order through NextToken. The first error is
// sticky and blocks further reads, so a caller can read a whole record and test HasError once at
// the end. Values must be read in the order and with the types they were written in.
ActionReader::ActionReader() :
    currToken(0)
{
}

ActionReader::~ActionReader()
{
}

// Undoes the escaping of WriteToken while splitting: the text 3;a\;b;x gives the tokens "3" and
// "a;b", and the unfinished "x" is dropped. Position and error are reset, so a reader can be
// reused after a failure; the written text is left alone.
void
ActionReader::SetText(const zString& t)
{
    this->tokens.Clear();
    this->currToken = 0;
    this->error.Clear();
    zString token;
    for (const char* c = t.Get(); *c; c++)
    {
        // The test of c[1] keeps a backslash at the very end from stepping over the terminator,
        // which would let the loop run past the text.
        if ('\\' == *c && c[1])
        {
            c++;
            token.AppendRange(c, 1);
        }
        else if (';' == *c)
        {
            this->tokens.Append(token);
            token.Clear();
        }
        else
        {
            token.AppendRange(c, 1);
        }
    }
    // text after the last separator is no complete token
}

// Keeps the first error, since later ones are mostly its consequences and would hide the cause.
void
ActionReader::SetError(const zString& err)
{
    if (!this->HasError())
    {
        this->error = err;
    }
}

// Leaves token untouched when it answers false; the read methods rely on this and pass in an empty
// string. The position advances only on success.
bool
ActionReader::NextToken(zString& token)
{
    if (this->HasError())
    {
        return false;
    }
    if (this->currToken >= this->tokens.Size())
    {
        this->SetError("action reader: no tokens left");
        return false;
    }
    token = this->tokens[this->currToken++];
    return true;
}

// The token is consumed even if it is no integer. Because 0 is also a valid value, only HasError
// tells a failure from a stored 0.
int
ActionReader::ReadInt()
{
    zString t;
    if (!this->NextToken(t))
    {
        return 0;
    }
    if (!t.IsValidInt())
    {
        this->SetError(zString("action reader: '") + Core::QuotedText(t.Get()).Get() + "' is no integer");
        return 0;
    }
    return t.AsInt();
}

// Checks the token before converting it; false can be a stored value or a failure, which HasError
// tells apart.
bool
ActionReader::ReadBool()
{
    zString t;
    if (!this->NextToken(t))
    {
        return false;
    }
    if (!t.IsValidBool())
    {
        this->SetError(zString("action reader: '") + Core::QuotedText(t.Get()).Get() + "' is no bool");
        return false;
    }
    return t.AsBool();
}

float
ActionReader::ReadFloat()
{
    zString t;
    if (!this->NextToken(t))
    {
        return 0.0f;
    }
    if (!t.IsValidFloat())
    {
        this->SetError(zString("action reader: '") + Core::QuotedText(t.Get()).Get() + "' is no number");
        return 0.0f;
    }
    return t.AsFloat();
}

zString
ActionReader::ReadString()
{
    zString t;
    if (!this->NextToken(t))
    {
        return zString();
    }
    int n = t.Length();
    // The length is tested first so that the index n - 1 is valid. An empty string is stored as
    // "*", so a token of length 0 is an error and not an empty string.
    if (0 == n || '*' != t[n - 1])
    {
        this->SetError(zString("action reader: '") + Core::QuotedText(t.Get()).Get() + "' is no string");
        return zString();
    }
    // Removes just the closing mark: "a**" reads back as "a*".
    t.Set(t.Get(), n - 1);
    return t;
}

// Gives an empty string after an error. A string token keeps its closing "*" here, unlike in
// ReadString.
zString
ActionReader::ReadToken()
{
    zString t;
    this->NextToken(t);
    return t;
}

void
ActionReader::ReadClassName(const Message::Msg* msg)
{
    zString className = this->ReadToken();
    // After a failed read className is empty, so the comparison is skipped.
    if (!this->HasError() && className != msg->GetRtti()->GetName())
    {
        this->SetError(zString("action reader: class '") + Core::QuotedText(className.Get()).Get() + "' read by a " + msg->GetRtti()->GetName());
    }
}

// Null has two meanings, a stored "none" and a failure, so callers need HasError to tell them
// apart. A text that is no valid GUID is not searched for and ends in the same error as an entity
// that is not found.
Ptr<Foundation::RefCounted>
ActionReader::ReadEntity()
{
    zString t = this->ReadString();
    if (this->HasError() || t == "none")
    {
        return Ptr<Foundation::RefCounted>();
    }
    zGuid guid = zGuid::FromString(t);
    Foundation::RefCounted* entity = guid.IsValid() ? EntityAccess::Get()->FindByGuid(guid) : 0;
    if (0 == entity)
    {
        this->SetError(zString("action reader: no entity with guid '") + Core::QuotedText(t.Get()).Get() + "'");
    }
    return entity;
}

Ptr<Foundation::RefCounted>
ActionReader::CreateObject(const zString& className, const Foundation::Rtti& base, zString& err)
{
    Foundation::Factory* factory = Foundation::Factory::Instance();
    if (!factory->ClassExists(className))
    {
        err = zString("Unknown class \"") + Core::QuotedText(className.Get()).Get() + "\"";
        return Ptr<Foundation::RefCounted>();
    }
    Ptr<Foundation::RefCounted> obj = factory->Create(className);
    // Class names come from stored text, so the kind is checked before anyone casts the object;
    // ReadCondition and ReadAction rely on this for their static_cast.
    if (!obj->IsA(base))
    {
        err = zString("class \"") + Core::QuotedText(className.Get()).Get() + "\" is no " + base.GetName();
        return Ptr<Foundation::RefCounted>();
    }
    return obj;
}

Ptr<Foundation::RefCounted>
ActionReader::CreateFromNextToken(const Foundation::Rtti& base)
{
    if (this->HasError())
    {
        return Ptr<Foundation::RefCounted>();
    }
    if (this->currToken >= this->tokens.Size())
    {
        this->SetError("action reader: no tokens left");
        return Ptr<Foundation::RefCounted>();
    }
    zString err;
    // Looks at the token without advancing, so that the new object's Read starts at its own class
    // name, the one ReadClassName checks.
    Ptr<Foundation::RefCounted> obj = CreateObject(this->tokens[this->currToken], base, err);
    if (!obj.isvalid())
    {
        this->SetError(zString("action reader: ") + err);
    }
    return obj;
}

Ptr<Conditions::Condition>
ActionReader::ReadCondition()
{
    Ptr<Foundation::RefCounted> obj = this->CreateFromNextToken(Conditions::Condition::RTTI);
    if (!obj.isvalid())
    {
        return Ptr<Conditions::Condition>();
    }
    Ptr<Conditions::Condition> condition = static_cast<Conditions::Condition*>(obj.get());
    condition->Read(*this);
    // Read reports failure only through the reader's error; an object that was read in part is
    // withheld from the caller.
    return this->HasError() ? Ptr<Conditions::Condition>() : condition;
}

Ptr<Actions::Action>
ActionReader::ReadAction()
{
    Ptr<Foundation::RefCounted> obj = this->CreateFromNextToken(Actions::Action::RTTI);
    if (!obj.isvalid())
    {
        return Ptr<Actions::Action>();
    }
    Ptr<Actions::Action> action = static_cast<Actions::Action*>(obj.get());
    action->Read(*this);
    return this->HasError() ? Ptr<Actions::Action>() : action;
}

// Escapes backslash and semicolon so that SetText does not take them for syntax: a;b is written as
// a\;b; with the last semicolon ending the token.
void
ActionReader::WriteToken(const zString& token)
{
    for (const char* c = token.Get(); *c; c++)
    {
        if ('\\' == *c || ';' == *c)
        {
            this->text.Append("\\");
        }
        this->text.AppendRange(c, 1);
    }
    this->text.Append(";");
}

void
ActionReader::WriteInt(int i)
{
    this->WriteToken(zString::FromInt(i));
}

void
ActionReader::WriteBool(bool b)
{
    this->WriteToken(b ? "true" : "false");
}

void
ActionReader::WriteFloat(float f)
{
    zString s;
    // "%f" writes six decimals, so 0.1234567 is stored as 0.123457.
    s.Format("%f", f);
    this->WriteToken(s);
}

void
ActionReader::WriteString(const zString& s)
{
    this->WriteToken(s + "*");
}

void
ActionReader::WriteClassName(const Message::Msg* msg)
{
    this->WriteToken(msg->GetRtti()->GetName());
}

// "none" is written with the string mark as well, because ReadEntity takes both forms through
// ReadString.
void
ActionReader::WriteEntity(Foundation::RefCounted* entity)
{
    this->WriteString(entity ? EntityAccess::Get()->GetGuid(entity).AsString() : zString("none"));
}

Util::Array<zString>
ActionReader::SplitCommands(const zString& t)
{
    Util::Array<zString> pieces;
    for (const zString& piece : t.Tokenize(";"))
    {
        // Starts as true so that an empty piece counts as blank. For "a = 1; = ;b" the pieces "a =
        // 1" and "b" remain, with their inner and outer blanks kept. Backslashes have no special
        // meaning here, unlike in SetText.
        bool blank = true;
        for (const char* c = piece.Get(); *c && blank; c++)
        {
            blank = (' ' == *c || '\t' == *c || '\r' == *c || '=' == *c);
        }
        if (!blank)
        {
            pieces.Append(piece);
        }
    }
    return pieces;
}
} // namespace Story
