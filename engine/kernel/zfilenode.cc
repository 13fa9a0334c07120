//------------------------------------------------------------------------------
//  zfilenode.cc
//------------------------------------------------------------------------------
#include "engine/kernel/zfilenode.h"
#include "engine/kernel/zclasspackage.h"
#include "engine/kernel/zcmd.h"
#include "engine/kernel/zfileserver2.h"

//------------------------------------------------------------------------------
zFileNode::zFileNode() :
    file(0)
{
}

//------------------------------------------------------------------------------
zFileNode::~zFileNode()
{
    // A script may drop the node with its file still open, so the file is closed and released
    // here.
    if (this->file)
    {
        this->Close();
    }
}

//------------------------------------------------------------------------------
bool
zFileNode::Open(const zString& fileName, const zString& accessMode)
{
    z_assert(!this->file);
    // Each Open takes a new file object, held by this node until Close or a failed open releases
    // it.
    this->file = zFileServer2::Instance()->NewFileObject();
    z_assert(this->file);
    if (!this->file->Open(fileName, accessMode))
    {
        // The pointer must go back to 0 here, because IsOpen tests nothing else and a later Open
        // asserts that it is 0.
        this->file->Release();
        this->file = 0;
        return false;
    }
    return true;
}

//------------------------------------------------------------------------------
void
zFileNode::Close()
{
    z_assert(this->file);
    // Close first, while the node still holds the object; after Release the pointer may no longer
    // be used.
    this->file->Close();
    this->file->Release();
    this->file = 0;
}

//------------------------------------------------------------------------------
bool
zFileNode::PutS(const zString& buffer)
{
    z_assert(this->file);
    // Empty texts are a caller's error here; n_puts filters them out before it calls.
    z_assert(buffer.IsValid());
    return this->file->PutS(buffer);
}

//------------------------------------------------------------------------------
//  Script commands of class "zfilenode". Calls that break the node's
//  rules (open twice, write or close while closed, empty names, modes or
//  texts) change nothing and report failure.
//------------------------------------------------------------------------------
namespace
{
void
n_open(void* o, zCmd* cmd)
{
    zFileNode* self = (zFileNode*)o;
    // The order follows the signature "b_open_ss": name first, then mode.
    const char* name = cmd->In()->GetS();
    const char* mode = cmd->In()->GetS();
    bool ok = false;
    // Open asserts on a second open, so the script's mistake is caught here and answered with
    // false.
    if (self->IsOpen())
    {
        z_printf("zFileNode '%s': already open\n", Core::QuotedText(self->GetFullName().Get()).Get());
    }
    else if (name && name[0] && mode && mode[0])
    {
        ok = self->Open(name, mode);
    }
    cmd->Out()->SetB(ok);
}

void
n_close(void* o, zCmd*)
{
    zFileNode* self = (zFileNode*)o;
    if (self->IsOpen())
    {
        self->Close();
    }
    else
    {
        z_printf("zFileNode '%s': not open\n", Core::QuotedText(self->GetFullName().Get()).Get());
    }
}

void
n_isopen(void* o, zCmd* cmd)
{
    cmd->Out()->SetB(((zFileNode*)o)->IsOpen());
}

void
n_puts(void* o, zCmd* cmd)
{
    zFileNode* self = (zFileNode*)o;
    const char* text = cmd->In()->GetS();
    bool ok = false;
    // PutS asserts an open file and a text that is not empty. Both are tested first; an empty text
    // returns false without a message.
    if (!self->IsOpen())
    {
        z_printf("zFileNode '%s': not open\n", Core::QuotedText(self->GetFullName().Get()).Get());
    }
    else if (text && text[0])
    {
        ok = self->PutS(text);
    }
    cmd->Out()->SetB(ok);
}

void
zfilenode_cmds(zClass* cl)
{
    cl->BeginCmds();
    // The letters before the name are the result and those after it the arguments, so b_open_ss
    // gives a bool and takes two strings.
    cl->AddCmd("b_open_ss", zCmdId("OPEN"), n_open, zCmdHostAccess);
    cl->AddCmd("v_close_v", zCmdId("CLOS"), n_close, zCmdHostAccess);
    cl->AddCmd("b_isopen_v", zCmdId("ISOP"), n_isopen, zCmdHostAccess);
    cl->AddCmd("b_puts_s", zCmdId("PUTS"), n_puts, zCmdHostAccess);
    cl->EndCmds();
}
} // namespace

// zFileServer2::CreateFileNode creates its nodes by this class name, so the two texts must stay
// equal.
zImplementClass("zfilenode", zFileNode, "zroot", zfilenode_cmds)
