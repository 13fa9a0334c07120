#pragma once
//------------------------------------------------------------------------------
/**
    @class LevelEditor::LevelEditorInputUtil

    Base of the in-world editing tools. A tool takes no input events: once a
    frame its owner calls HandleInput, and the tool polls the held,
    went-down, went-up and double-clicked flags of the keyboard and mouse
    handlers its owner handed it. A tool that used this frame's input sets
    inputConsumed, so the owner does not interpret the same click again.
*/
#include "framework/foundation/refcounted.h"

namespace Input2
{
class Keyboard;
class Mouse;
} // namespace Input2

namespace LevelEditor
{
class LevelEditorInputUtil : public Foundation::RefCounted
{
    FoundationDeclareClass(LevelEditorInputUtil);
public:
    /// the input server priority of the tools' handlers
    static const int HandlerPriority = 2;

    LevelEditorInputUtil();
    /// the tool's per-frame logic; nothing here
    virtual void HandleInput();
    virtual void SetKeyboard(const Ptr<Input2::Keyboard>& keyboard);
    virtual void SetMouse(const Ptr<Input2::Mouse>& mouse);

    const Ptr<Input2::Keyboard>& GetKeyboard() const { return this->keyboard; }
    const Ptr<Input2::Mouse>& GetMouse() const { return this->mouse; }
    /// attaches the mouse, then the keyboard, to the input server with
    /// HandlerPriority; handlers already attached or missing are skipped
    void AttachHandlers();
    /// releases the handlers' captures and removes them from the input server
    void RemoveHandlers();

    /// set during HandleInput when the tool used this frame's input
    bool inputConsumed;

protected:
    ~LevelEditorInputUtil() override;

    Ptr<Input2::Keyboard> keyboard;
    Ptr<Input2::Mouse> mouse;
};
} // namespace LevelEditor

FoundationRegisterClass(LevelEditor::LevelEditorInputUtil);
