//------------------------------------------------------------------------------
//  zcmdproto.cc
//------------------------------------------------------------------------------
#include "engine/kernel/zcmdproto.h"
#include "engine/kernel/zcmd.h"
#include "foundation/memory/memory.h"
#include <cstring>

namespace
{
// Parse fills buffers that are one byte larger than these limits, for the closing zero.
enum { MaxLetters = 64, MaxNameLength = 127 };

bool
IsTypeLetter(char c)
{
    // The test for zero is needed because strchr also finds the terminator of its string.
    return (0 != c) && (0 != strchr("bfilos", c));
}

// reads type letters up to the terminator stop; false on any other character
const char*
ReadLetters(const char* p, char stop, char* letters)
{
    int n = 0;
    for (; *p && (*p != stop); p++)
    {
        // A 'v' stands for no argument and takes no slot, so "v" gives an empty letter string.
        if ('v' == *p)
        {
            continue;
        }
        if (!IsTypeLetter(*p) || (n >= MaxLetters))
        {
            return 0;
        }
        letters[n++] = *p;
    }
    letters[n] = 0;
    // Points at the stop character or at the end of the text if there was none; the caller has to
    // tell the two apart.
    return p;
}
} // namespace

//------------------------------------------------------------------------------
/**
    Parses "outputs_name_inputs". The buffers take 65, 128 and 65 bytes.
*/
bool
zCmdProto::Parse(const char* def, char* outLetters, char* name, char* inLetters)
{
    const char* p = ReadLetters(def, '_', outLetters);
    // Null means a bad letter, and the end of the text means that there is no underscore behind
    // the outputs.
    if ((0 == p) || (0 == *p))
    {
        return false;
    }
    p++;
    const char* nameEnd = strchr(p, '_');
    // Rejects a missing second underscore, an empty name as in "v__s", and a name that would not
    // fit its buffer.
    if ((0 == nameEnd) || (nameEnd == p) || ((nameEnd - p) > MaxNameLength))
    {
        return false;
    }
    memcpy(name, p, nameEnd - p);
    name[nameEnd - p] = 0;
    // The name ends at the first underscore, so it cannot contain one: "v_set_x_s" gives the name
    // "set" and then fails on the letter 'x'.
    p = ReadLetters(nameEnd + 1, 0, inLetters);
    if ((0 == p) || strchr(nameEnd + 1, '_'))
    {
        return false;
    }
    // Each side may pass the letter limit alone, but both share the argument array of one zCmd.
    // The limit of 32 also keeps the counts within an unsigned char.
    return (strlen(outLetters) + strlen(inLetters)) <= (size_t)zCmd::MaxArgs;
}

//------------------------------------------------------------------------------
zCmdProto::zCmdProto(const char* def, uint32_t cmdId) :
    id(cmdId),
    numInArgs(0),
    numOutArgs(0),
    cmdLocked(false),
    cmdTemplate(0),
    protoDef(def)
{
    char outLetters[MaxLetters + 1];
    char inLetters[MaxLetters + 1];
    char name[MaxNameLength + 1];
    bool valid = Parse(def, outLetters, name, inLetters);
    z_assert2(valid, "Invalid prototype definition for zCmdProto");
    this->SetName(name);
    this->numOutArgs = (unsigned char)strlen(outLetters);
    this->numInArgs = (unsigned char)strlen(inLetters);
    // The counts must be set first, since the zCmd constructor reads them through this pointer.
    this->cmdTemplate = new zCmd(this);
    for (int i = 0; i < this->numInArgs; i++)
    {
        // For "v_setvector3attr_sfff" there are no outputs, so slot 0 gets 's' and slots 1 to 3
        // get 'f'.
        this->cmdTemplate->args[this->numOutArgs + i].Reset(inLetters[i]);
    }
    for (int i = 0; i < this->numOutArgs; i++)
    {
        this->cmdTemplate->args[i].Reset(outLetters[i]);
    }
    this->cmdTemplate->Rewind();
}

//------------------------------------------------------------------------------
zCmdProto::~zCmdProto()
{
    // Commands point back to their prototype, so all of them must be released before it is
    // destroyed.
    delete this->cmdTemplate;
    this->cmdTemplate = 0;
}

//------------------------------------------------------------------------------
void*
zCmdProto::operator new(size_t size)
{
    return Memory::Alloc(Memory::ObjectHeap, size);
}

//------------------------------------------------------------------------------
void
zCmdProto::operator delete(void* p)
{
    Memory::Free(Memory::ObjectHeap, p);
}

//------------------------------------------------------------------------------
zCmd*
zCmdProto::NewCmd()
{
    if (!this->cmdLocked)
    {
        // The template serves the first caller without an allocation. Its argument values from the
        // last use remain; only the indices, the error and the restricted mark are reset.
        this->cmdLocked = true;
        this->cmdTemplate->Rewind();
        this->cmdTemplate->ClearError();
        return this->cmdTemplate;
    }
    // Reached when a command is invoked again while its template is still out, as in a nested
    // call.
    return new zCmd(*this->cmdTemplate);
}

//------------------------------------------------------------------------------
void
zCmdProto::RelCmd(zCmd* cmd)
{
    z_assert(cmd);
    // Each command goes back to the prototype that issued it: the template is only unlocked,
    // anything else is deleted as a copy.
    if (cmd == this->cmdTemplate)
    {
        z_assert(cmdLocked);
        this->cmdLocked = false;
    }
    else
    {
        delete cmd;
    }
}

//------------------------------------------------------------------------------
bool
zCmdProtoNative::Dispatch(void* obj, zCmd* cmd)
{
    z_assert(this->cmd_proc);
    // The object arrives untyped, so it must be of the class that the handler expects. A handler
    // refuses its input through Fail on the command; the result here is true even then.
    this->cmd_proc(obj, cmd);
    return true;
}
