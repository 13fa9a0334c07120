/*
 * Turns command text into ready story objects in two steps that callers can use apart.
 * CreateFromCommand handles one command and reports each failure in one place;
 * CreateAllFromCommands splits a longer text and passes every piece to the caller's create
 * function.
 */
#pragma once
//------------------------------------------------------------------------------
/**
    Creation of story conditions and actions from their command lines,
    shared by Conditions::Condition and Actions::Action. T is the base
    class; the command name with the prefix names the class.
*/
#include "foundation/core/debug.h"
#include "framework/story/actionreader.h"
#include "framework/util/cmdlineargs.h"

namespace Story
{
template<class T> Ptr<T>
CreateFromCommand(const zString& cmd, const char* prefix, const char* who, zString* error)
{
    zString err;
    Ptr<T> obj;
    Util::CmdLineArgs args;
    if (!cmd.IsValid())
    {
        err = "empty command";
    }
    else if (!args.Parse(cmd))
    {
        err = zString("malformed command '") + Core::QuotedText(cmd.Get()).Get() + "': " + args.GetError();
    }
    else
    {
        Ptr<Foundation::RefCounted> created = ActionReader::CreateObject(zString(prefix) + args.GetCmdName(), T::RTTI, err);
        if (created.isvalid())
        {
            // The cast is unchecked and relies on CreateObject, which is given T::RTTI, to return
            // only objects of T or of a class derived from it.
            obj = static_cast<T*>(created.get());
            obj->ParseArguments(args);
        }
    }
    if (!obj.isvalid())
    {
        err = zString(who) + ": " + err;
        z_printf("%s\n", err.Get());
        // Written on failure only; after a success the caller's string still holds its old
        // content.
        if (error)
        {
            *error = err;
        }
    }
    return obj;
}

template<class T> Util::Array<Ptr<T>>
CreateAllFromCommands(const zString& text, bool* ok, Ptr<T> (*create)(const zString&, zString*))
{
    Util::Array<Ptr<T>> result;
    bool allOk = true;
    for (const zString& piece : ActionReader::SplitCommands(text))
    {
        Ptr<T> obj = create(piece, 0);
        if (obj.isvalid())
        {
            result.Append(obj);
        }
        else
        {
            // A failed piece is skipped and the rest still created, so result positions need not
            // match piece positions.
            allOk = false;
        }
    }
    if (ok)
    {
        *ok = allOk;
    }
    return result;
}
} // namespace Story
