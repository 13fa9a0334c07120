//------------------------------------------------------------------------------
//  leveleditor/leveleditorinpututil.cc
//------------------------------------------------------------------------------
#include "framework/leveleditor/leveleditorinpututil.h"
#include "framework/input2/inputserver.h"
#include "framework/input2/keyboard.h"
#include "framework/input2/mouse.h"

// Holds the mouse and keyboard handlers of an editing tool and moves them in and out of the input
// server. The owner sets the handlers, attaches them, lets a derived tool poll them in HandleInput
// and removes them at the end. Either handler may be missing, since each is tested on its own.
FoundationImplementClass(LevelEditor::LevelEditorInputUtil, Foundation::RefCounted);

namespace LevelEditor
{
LevelEditorInputUtil::LevelEditorInputUtil() : inputConsumed(false) {}

// Drops only the references and does not tell the input server, so RemoveHandlers has to run
// before.
LevelEditorInputUtil::~LevelEditorInputUtil()
{
    this->mouse = 0;
    this->keyboard = 0;
}

void LevelEditorInputUtil::HandleInput() {}

void
LevelEditorInputUtil::SetKeyboard(const Ptr<Input2::Keyboard>& k)
{
    // Neither attaches nor removes anything; call RemoveHandlers before a swap, because it acts on
    // the handler held at that moment.
    this->keyboard = k;
}

void
LevelEditorInputUtil::SetMouse(const Ptr<Input2::Mouse>& m)
{
    this->mouse = m;
}

void
LevelEditorInputUtil::AttachHandlers()
{
    Input2::InputServer* server = Input2::InputServer::Instance();
    if (this->mouse.isvalid() && !this->mouse->IsAttached())
    {
        server->AttachInputHandler(HandlerPriority, this->mouse.get());
    }
    if (this->keyboard.isvalid() && !this->keyboard->IsAttached())
    {
        server->AttachInputHandler(HandlerPriority, this->keyboard.get());
    }
}

void
LevelEditorInputUtil::RemoveHandlers()
{
    Input2::InputServer* server = Input2::InputServer::Instance();
    if (this->mouse.isvalid() && this->mouse->IsAttached())
    {
        // The capture is given up while the handler is still attached.
        if (this->mouse->HasCapture())
        {
            this->mouse->EndCapture();
        }
        server->RemoveInputHandler(this->mouse.get());
    }
    if (this->keyboard.isvalid() && this->keyboard->IsAttached())
    {
        if (this->keyboard->HasCapture())
        {
            this->keyboard->EndCapture();
        }
        server->RemoveInputHandler(this->keyboard.get());
    }
}
} // namespace LevelEditor
