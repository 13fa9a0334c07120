#pragma once
//------------------------------------------------------------------------------
/**
    @class Story::ActionReader
    The token stream conditions and actions are written to and read from.
    Every token ends in ";"; a string token ends in "*" before it; an
    entity is written as the text of its "Guid" attribute, or "none".
    Inside tokens "\" and ";" are written as "\\" and "\;", so strings
    holding them read back unchanged.

    A stream is stored data: reading past its end, a class name that is
    unknown or of the wrong kind, or a GUID without entity sets an error
    (HasError, GetError) and never stops the program. After an error every
    read gives a default value and ReadCondition and ReadAction give null.
*/
#include "engine/util/zstring.h"
#include "foundation/core/ptr.h"
#include "foundation/util/array.h"

namespace Foundation { class RefCounted; class Rtti; }
namespace Message { class Msg; }
namespace Conditions { class Condition; }
namespace Actions { class Action; }

namespace Story
{
class ActionReader
{
public:
    ActionReader();
    virtual ~ActionReader();

    /// the text written so far
    const zString& GetText() const { return this->text; }
    /// splits a stored text into tokens and reads from its start
    void SetText(const zString& text);
    /// tokens left to read
    int GetNumTokensLeft() const { return this->tokens.Size() - this->currToken; }
    bool HasError() const { return this->error.IsValid(); }
    const zString& GetError() const { return this->error; }
    /// records the first error of a read
    void SetError(const zString& err);

    int ReadInt();
    bool ReadBool();
    float ReadFloat();
    zString ReadString();
    /// the next token unchanged
    zString ReadToken();
    /// reads a class name token that must name the reading object's class
    void ReadClassName(const Message::Msg* reader);
    /// the entity of an entity token; null for "none" or after an error
    Ptr<Foundation::RefCounted> ReadEntity();
    /// a condition of the class named by the next token, read in full
    Ptr<Conditions::Condition> ReadCondition();
    /// an action of the class named by the next token, read in full
    Ptr<Actions::Action> ReadAction();

    void WriteInt(int i);
    void WriteBool(bool b);
    void WriteFloat(float f);
    void WriteString(const zString& s);
    /// the registered class name of a message
    void WriteClassName(const Message::Msg* msg);
    /// the entity's GUID text, or "none"
    void WriteEntity(Foundation::RefCounted* entity);

    /// a new object of a registered class that is or derives from base;
    /// null with the reason in error for an unknown or unfitting class
    static Ptr<Foundation::RefCounted> CreateObject(const zString& className, const Foundation::Rtti& base, zString& error);
    /// the ";"-separated pieces of a command text, leaving out pieces of
    /// only blanks, tabs, carriage returns and "="
    static Util::Array<zString> SplitCommands(const zString& text);

private:
    bool NextToken(zString& token);
    void WriteToken(const zString& token);
    /// an object of the class named by the next token, not consuming it
    Ptr<Foundation::RefCounted> CreateFromNextToken(const Foundation::Rtti& base);

    Util::Array<zString> tokens;
    int currToken;
    zString text;
    zString error;
};
} // namespace Story
