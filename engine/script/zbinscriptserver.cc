//------------------------------------------------------------------------------
//  zbinscriptserver.cc
//------------------------------------------------------------------------------
#include "engine/script/zbinscriptserver.h"
#include "foundation/core/debug.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zcmdproto.h"
#include "engine/kernel/zfileserver2.h"
#include "engine/kernel/zkernelserver.h"
#include "engine/kernel/zpersistserver.h"
#include <string>
#include <cstring>

namespace
{
// Reads and writes object scripts in a binary form: a magic number, a header string, then blocks
// that each begin with a four-byte code. "_new" creates an object, "_sel" selects one, and any
// other code is a command id followed by a byte count and the arguments. While reading, the
// kernel's current directory is the object that commands go to, and "_new" and "_sel" move it.
// RunScript sets up the read pointers that the Get methods share and calls ReadBlock until the
// data ends or a block fails. The Write methods produce the same layout and have to change
// together with the readers.
const uint32_t MagicZOB0 = zCmdId("ZOB0");
const uint32_t BlockNew = zCmdId("_new");
const uint32_t BlockSel = zCmdId("_sel");

void
PutBytes(zFile* file, const void* p, int n)
{
    file->Write(p, n);
}

// Writes the lowest byte first whatever the host's byte order, so 0x01020304 becomes 04 03 02 01.
// GetInt puts the bytes together in the same order.
void
PutInt(zFile* file, uint32_t v)
{
    unsigned char b[4] = { (unsigned char)v, (unsigned char)(v >> 8), (unsigned char)(v >> 16), (unsigned char)(v >> 24) };
    PutBytes(file, b, 4);
}

void
PutShort(zFile* file, uint16_t v)
{
    unsigned char b[2] = { (unsigned char)v, (unsigned char)(v >> 8) };
    PutBytes(file, b, 2);
}
} // namespace

//------------------------------------------------------------------------------
zBinScriptServer::zBinScriptServer() :
    fileBuffer(0),
    readPtr(0),
    endPtr(0)
{
}

//------------------------------------------------------------------------------
zBinScriptServer::~zBinScriptServer()
{
    // The buffer is set just while RunScript is at work, so this catches a server destroyed by the
    // script it is running.
    z_assert(0 == this->fileBuffer);
}

//------------------------------------------------------------------------------
//  Reading. Every read checks that the whole item lies within the data.
//------------------------------------------------------------------------------
bool
zBinScriptServer::GetInt(int32_t& val)
{
    // Comparing the bytes left, rather than advancing first, keeps readPtr from passing endPtr. On
    // failure neither val nor readPtr changes.
    if ((this->endPtr - this->readPtr) < 4)
    {
        return false;
    }
    const unsigned char* p = this->readPtr;
    // The bytes are widened to unsigned before shifting; a top byte of 0x80 or more would
    // otherwise be shifted into the sign of an int.
    val = (int32_t)((uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24));
    this->readPtr += 4;
    return true;
}

//------------------------------------------------------------------------------
bool
zBinScriptServer::GetShort(uint16_t& val)
{
    if ((this->endPtr - this->readPtr) < 2)
    {
        return false;
    }
    val = (uint16_t)(this->readPtr[0] | (this->readPtr[1] << 8));
    this->readPtr += 2;
    return true;
}

//------------------------------------------------------------------------------
bool
zBinScriptServer::GetByte(unsigned char& val)
{
    if (this->readPtr >= this->endPtr)
    {
        return false;
    }
    val = *this->readPtr++;
    return true;
}

//------------------------------------------------------------------------------
bool
zBinScriptServer::GetString(zString& str)
{
    // A string is a 16-bit length and then its characters without a terminating zero: "abc" is 03
    // 00 61 62 63. If the characters are cut short, the two length bytes have already been
    // consumed.
    uint16_t len;
    if (!this->GetShort(len) || ((this->endPtr - this->readPtr) < len))
    {
        return false;
    }
    str.Set((const char*)this->readPtr, len);
    this->readPtr += len;
    return true;
}

//------------------------------------------------------------------------------
bool
zBinScriptServer::GetHeader()
{
    int32_t magic;
    if (!this->GetInt(magic) || ((uint32_t)magic != MagicZOB0))
    {
        z_printf("zBinScriptServer::GetHeader(): not a binary Zephra persistent object file!\n");
        return false;
    }
    // The header text is read to move past it; its content is not examined.
    zString header;
    return this->GetString(header);
}

//------------------------------------------------------------------------------
/**
    Reads the inputs of a command from its argument bytes, which end at
    end. False when they do not fill the bytes exactly.
*/
bool
zBinScriptServer::GetInArgs(zCmd* cmd, const unsigned char* end)
{
    // Narrows endPtr to this command's arguments, so a string with too large a length fails here
    // instead of running into the next block. The loop has no early return, so the real end is put
    // back on each path.
    const unsigned char* realEnd = this->endPtr;
    this->endPtr = end;
    bool ok = true;
    cmd->Rewind();
    int num = cmd->GetNumInArgs();
    for (int i = 0; ok && (i < num); i++)
    {
        zArg* arg = cmd->In();
        switch (arg->GetType())
        {
            case zArg::Void:
                break;
            case zArg::Int:
            {
                int32_t v;
                ok = this->GetInt(v);
                if (ok) arg->SetI(v);
                break;
            }
            case zArg::Float:
            {
                int32_t v;
                // A float is stored as its four-byte bit pattern. It is read as an integer and
                // copied over with memcpy, which keeps the bits without a numeric conversion.
                ok = this->GetInt(v);
                if (ok)
                {
                    float f;
                    memcpy(&f, &v, 4);
                    arg->SetF(f);
                }
                break;
            }
            case zArg::String:
            {
                zString s;
                ok = this->GetString(s);
                if (ok) arg->SetS(s.Get());
                break;
            }
            case zArg::Bool:
            {
                unsigned char b;
                ok = this->GetByte(b);
                if (ok) arg->SetB(0 != b);
                break;
            }
            case zArg::Object:
            {
                zString s;
                ok = this->GetString(s);
                if (ok)
                {
                    zRoot* o = 0;
                    // An empty name and the word "null", which WriteCmd writes for a missing
                    // object, both give a null argument without a lookup.
                    if (s.IsValid() && (s != zString("null")))
                    {
                        o = zKernelServer::Instance()->Lookup(s.Get());
                    }
                    arg->SetO(o);
                }
                break;
            }
            default:
                z_error("zBinScriptServer::GetInArgs(): unsupported data type!");
                ok = false;
                break;
        }
    }
    // Bytes left over are an error too: one int argument in a block of 6 bytes reads 4 and fails
    // on the remaining 2.
    ok = ok && (this->readPtr == end);
    this->endPtr = realEnd;
    return ok;
}

//------------------------------------------------------------------------------
zBinScriptServer::BlockResult
zBinScriptServer::ReadBlock()
{
    // The data may end just between blocks. One to three stray bytes are not an end: they get past
    // this test and then fail in GetInt.
    if (this->readPtr >= this->endPtr)
    {
        return BlockEnd;
    }
    int32_t code;
    if (!this->GetInt(code))
    {
        return BlockFailed;
    }
    zKernelServer* ks = zKernelServer::Instance();
    if ((uint32_t)code == BlockNew)
    {
        zString className, objName;
        // Both strings are read before any decision, so a refused creation leaves readPtr at the
        // start of the next block.
        if (!this->GetString(className) || !this->GetString(objName) || className.IsEmpty() || objName.IsEmpty())
        {
            return BlockFailed;
        }
        // refused creations are reported and passed over, as commands are
        zString absPath;
        zPersistServer* ps = ks->GetPersistServer();
        const char* why = 0;
        if (!ps->MayCreate(className.Get(), objName.Get(), absPath, why))
        {
            zString what("_new ");
            what.Append(className);
            what.Append(" ");
            what.Append(objName);
            ps->Refuse(what.Get(), why);
            return BlockOk;
        }
        // what it makes counts toward the load's memory, as a script's new does
        int missing = 0;
        ks->LookupExisting(absPath.Get(), missing);
        // Charges each object on the path that does not exist yet, before any is made. With three
        // missing, the first two are charged as "zroot" and the last as the requested class; with
        // none missing, nothing is charged.
        for (int i = 0; i < missing; i++)
        {
            if (!ps->ChargeObject((i + 1 < missing) ? "zroot" : className.Get()))
            {
                return BlockFailed;
            }
        }
        zRoot* o = ks->NewNoFail(className.Get(), absPath.Get());
        if (0 == o)
        {
            return BlockFailed;
        }
        // The commands that follow in the file go to the new object.
        ks->SetCwd(o);
        return BlockOk;
    }
    if ((uint32_t)code == BlockSel)
    {
        zString path;
        if (!this->GetString(path))
        {
            return BlockFailed;
        }
        // An empty path is never looked up and counts as a failure. A failed selection has to end
        // the load, since the following commands would otherwise reach the wrong object.
        zRoot* o = path.IsValid() ? ks->Lookup(path.Get()) : 0;
        if (0 == o)
        {
            z_printf("zBinScriptServer::ReadBlock(): '_sel %s' failed!\n", Core::QuotedText(path.Get()).Get());
            return BlockFailed;
        }
        ks->SetCwd(o);
        return BlockOk;
    }
    // Any other code is a command id. The argument length comes before the arguments, so a command
    // can be skipped without knowing their types.
    uint16_t len;
    if (!this->GetShort(len) || ((this->endPtr - this->readPtr) < len))
    {
        return BlockFailed;
    }
    const unsigned char* argEnd = this->readPtr + len;
    zRoot* obj = ks->GetCwd();
    zCmdProto* proto = obj->GetClass()->FindCmdById((uint32_t)code);
    if (0 == proto)
    {
        // a command the class does not know is skipped
        this->readPtr = argEnd;
        return BlockOk;
    }
    // object scripts are data: a command they may not run is reported and
    // skipped by its length
    zPersistServer* ps = ks->GetPersistServer();
    if (!ps->MayRun(obj, proto))
    {
        zString what = obj->GetFullName();
        what.Append(".");
        what.Append(proto->GetName());
        ps->Refuse(what.Get());
        this->readPtr = argEnd;
        return BlockOk;
    }
    // From here on each way out has to give the command back with RelCmd.
    zCmd* cmd = proto->NewCmd();
    cmd->SetRestricted();
    bool ok = this->GetInArgs(cmd, argEnd);
    // Charged after reading, when the arguments are filled in, and before Dispatch, so a command
    // over the limit has no effect. Unlike a refused command, it ends the load.
    if (ok && !ps->ChargeCmd(cmd))
    {
        proto->RelCmd(cmd);
        return BlockFailed;
    }
    if (ok)
    {
        obj->Dispatch(cmd);
        // A command that fails while running is reported but does not stop the script; its bytes
        // were well formed, so the next block can still be found.
        if (cmd->HasFailed())
        {
            z_printf("zBinScriptServer::ReadBlock(): object '%s', command '%s': %s\n", Core::QuotedText(obj->GetFullName().Get()).Get(),
                     Core::QuotedText(proto->GetName()).Get(), Core::QuotedText(cmd->GetError()).Get());
        }
    }
    else
    {
        z_printf("zBinScriptServer::ReadBlock(): broken arguments of command '%s' for object '%s'\n",
                 Core::QuotedText(proto->GetName()).Get(), Core::QuotedText(obj->GetFullName().Get()).Get());
    }
    proto->RelCmd(cmd);
    return ok ? BlockOk : BlockFailed;
}

//------------------------------------------------------------------------------
bool
zBinScriptServer::RunScript(const char* filename, zString& result)
{
    z_assert(filename);
    result.Clear();
    // There is one set of read pointers, so a script cannot be run on this server from within a
    // command of another. The running script is left undisturbed.
    if (this->fileBuffer)
    {
        z_printf("zBinScriptServer::RunScript(): '%s' while another script runs!\n", Core::QuotedText(filename).Get());
        return false;
    }
    std::string bytes;
    bool opened = false;
    if (!zFileServer2::Instance()->ReadWholeFile(filename, IO::FileKinds::BinaryScript, bytes, &opened))
    {
        if (!opened)
        {
            z_printf("zBinScriptServer::RunScript(): could not open file '%s'\n", Core::QuotedText(filename).Get());
        }
        return false;
    }
    // one byte more, so that an empty file has a block to point into
    bytes.push_back('\0');
    // Points into the local string, which must not be changed or resized until the pointers are
    // cleared below.
    this->fileBuffer = (unsigned char*)&bytes[0];
    this->readPtr = this->fileBuffer;
    // Leaves out the extra byte: for a file of 100 bytes, endPtr is at offset 100. For an empty
    // file it equals readPtr, and GetHeader fails on the first read.
    this->endPtr = this->fileBuffer + (bytes.size() - 1);

    bool ok = true;
    if (!this->GetHeader())
    {
        z_printf("zBinScriptServer::RunScript(): '%s' not a ZOB0 file!\n", Core::QuotedText(filename).Get());
        ok = false;
    }
    else if (ok)
    {
        zKernelServer* ks = zKernelServer::Instance();
        // Blocks move the current directory, so the caller's is saved here and restored by PopCwd,
        // after a broken file as well.
        ks->PushCwd(ks->GetCwd());
        BlockResult r;
        while (BlockOk == (r = this->ReadBlock()))
        {
        }
        ks->PopCwd();
        if (BlockFailed == r)
        {
            // This is the offset where reading stopped, which can lie some bytes after the start
            // of the faulty block.
            z_printf("zBinScriptServer::RunScript(): '%s' is broken at byte %d!\n", Core::QuotedText(filename).Get(),
                     (int)(this->readPtr - this->fileBuffer));
            ok = false;
        }
    }
    // Cleared after success and failure alike; otherwise the next RunScript would be turned away
    // and the destructor's assertion would fire.
    this->fileBuffer = 0;
    this->readPtr = this->endPtr = 0;
    return ok;
}

//------------------------------------------------------------------------------
//  Writing.
//------------------------------------------------------------------------------
void
zBinScriptServer::PutString(zFile* file, const char* str)
{
    // A null string is written like an empty one, as a length of zero. The largest length the
    // 16-bit field can hold is 65535.
    size_t len = str ? strlen(str) : 0;
    z_assert2(len < 65536, "string too long for a binary object script");
    PutShort(file, (uint16_t)len);
    if (len > 0)
    {
        PutBytes(file, str, (int)len);
    }
}

//------------------------------------------------------------------------------
int
zBinScriptServer::GetArgLength(zCmd* cmd)
{
    // Counts the bytes WriteCmd will put out for the arguments, so both switches must agree for
    // each type. An int and the string "abc" give 4 + 2 + 3 = 9.
    cmd->Rewind();
    int len = 0;
    int num = cmd->GetNumInArgs();
    for (int i = 0; i < num; i++)
    {
        zArg* arg = cmd->In();
        switch (arg->GetType())
        {
            case zArg::Void: break;
            case zArg::Int: len += 4; break;
            case zArg::Float: len += 4; break;
            case zArg::Bool: len += 1; break;
            case zArg::String: len += 2 + (arg->GetS() ? (int)strlen(arg->GetS()) : 0); break;
            case zArg::Object:
                // The 4 is the length of the word "null", written when there is no object.
                len += 2 + (arg->GetO() ? arg->GetO()->GetFullName().Length() : 4);
                break;
            default:
                z_error("zBinScriptServer::GetArgLength(): unsupported data type!");
                break;
        }
    }
    return len;
}

//------------------------------------------------------------------------------
zFile*
zBinScriptServer::WriteBegin(const char* filename, zRoot* obj)
{
    // On success the caller gets an open file and hands it to WriteEnd when finished. On failure
    // the file object is released here and the result is null.
    z_assert(filename && obj);
    zFile* file = zFileServer2::Instance()->NewFileObject();
    if (!file->Open(filename, "wb"))
    {
        z_printf("zBinScriptServer::WriteBegin(): failed to open file '%s' for writing!\n", Core::QuotedText(filename).Get());
        file->Release();
        return 0;
    }
    PutInt(file, MagicZOB0);
    zString header;
    header.Format("$parser:zbinscriptserver$ $class:%s$", obj->GetClass()->GetName());
    PutString(file, header.Get());
    return file;
}

//------------------------------------------------------------------------------
bool
zBinScriptServer::WriteBeginNewObject(zFile* file, zRoot* obj, zRoot* owner)
{
    z_assert(file && obj);
    // Stores the object's own name, not its path, so where it is created depends on the directory
    // current at load time.
    PutInt(file, BlockNew);
    PutString(file, obj->GetClass()->GetName());
    PutString(file, obj->GetName());
    return true;
}

//------------------------------------------------------------------------------
bool
zBinScriptServer::WriteBeginSelObject(zFile* file, zRoot* obj, zRoot* owner)
{
    z_assert(file && obj && owner);
    PutInt(file, BlockSel);
    // The path leads from the owner down to the object, because the owner is the current directory
    // when this block is read.
    PutString(file, owner->GetRelPath(obj).Get());
    return true;
}

//------------------------------------------------------------------------------
bool
zBinScriptServer::WriteCmd(zFile* file, zCmd* cmd)
{
    z_assert(file && cmd);
    // The length precedes the arguments in the file, so it is worked out in a separate pass before
    // anything is written.
    int len = GetArgLength(cmd);
    z_assert(len < (1 << 15));
    PutInt(file, cmd->GetProto()->GetId());
    PutShort(file, (uint16_t)len);
    // GetArgLength has stepped through the arguments, so the command must be rewound before they
    // are read again.
    cmd->Rewind();
    int num = cmd->GetNumInArgs();
    for (int i = 0; i < num; i++)
    {
        zArg* arg = cmd->In();
        switch (arg->GetType())
        {
            case zArg::Void:
                break;
            case zArg::Int:
                PutInt(file, (uint32_t)arg->GetI());
                break;
            case zArg::Float:
            {
                float f = arg->GetF();
                uint32_t v;
                memcpy(&v, &f, 4);
                PutInt(file, v);
                break;
            }
            case zArg::Bool:
            {
                unsigned char b = arg->GetB() ? 1 : 0;
                PutBytes(file, &b, 1);
                break;
            }
            case zArg::String:
                PutString(file, arg->GetS());
                break;
            case zArg::Object:
                // Objects are written by full name, so the reference does not depend on the
                // directory current at load time.
                PutString(file, arg->GetO() ? arg->GetO()->GetFullName().Get() : "null");
                break;
            default:
                z_error("zBinScriptServer::WriteCmd(): unsupported data type!");
                break;
        }
    }
    return true;
}

//------------------------------------------------------------------------------
bool
zBinScriptServer::WriteEndObject(zFile* file, zRoot* obj, zRoot* owner)
{
    z_assert(file && obj && owner);
    // The opposite path to WriteBeginSelObject, from the object back to its owner, so that later
    // blocks address the owner again.
    PutInt(file, BlockSel);
    PutString(file, obj->GetRelPath(owner).Get());
    return true;
}

//------------------------------------------------------------------------------
bool
zBinScriptServer::WriteEnd(zFile* file)
{
    z_assert(file);
    file->Close();
    file->Release();
    return true;
}

// The null pointer stands where other classes pass their command function: this class registers no
// script commands of its own.
zImplementClass("zbinscriptserver", zBinScriptServer, "zscriptserver", nullptr)
