#include "UndoHistory.h"

#include <QUndoCommand>

namespace {

// A step on the stack. It was done before it was pushed: the stack's first
// redo, which comes with the push, does nothing.
class TStep : public QUndoCommand {
public:
    TStep(std::unique_ptr<TUndoAction> action, const QString& text) : QUndoCommand(text), action_(std::move(action))
    {
    }

    void redo() override
    {
        if (pushed_)
            action_->Redo();
        pushed_ = true;
    }
    void undo() override { action_->Undo(); }

    qint64 Bytes() const { return action_ ? action_->Bytes() : 0; }
    std::unique_ptr<TUndoAction> Take() { return std::move(action_); }

private:
    std::unique_ptr<TUndoAction> action_;
    bool pushed_ = false;
};

TStep* StepAt(const QUndoStack& stack, int i)
{
    // Every command on the stack is one of ours, and none is const.
    return static_cast<TStep*>(const_cast<QUndoCommand*>(stack.command(i)));
}

constexpr qint64 kGroupBytes = qint64(sizeof(TUndoGroup));

} // namespace

void TUndoGroup::Undo()
{
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it)
        (*it)->Undo();
}

void TUndoGroup::Redo()
{
    for (auto& part : parts_)
        part->Redo();
}

qint64 TUndoGroup::Bytes() const
{
    qint64 bytes = kGroupBytes + qint64(parts_.capacity() * sizeof(parts_[0]));
    for (const auto& part : parts_)
        bytes += part->Bytes();
    return bytes;
}

TUndoHistory::TUndoHistory()
{
    stack_.setUndoLimit(kStepLimit);
}

TUndoHistory::~TUndoHistory() = default;

void TUndoHistory::Record(std::unique_ptr<TUndoAction> action, const QString& text)
{
    if (paused_ > 0)
        return;
    if (edit_) {
        edit_->Add(std::move(action));
        return;
    }
    Push(std::move(action), text);
    emit Changed();
}

void TUndoHistory::BeginEdit(const QString& text)
{
    EndEdit();
    edit_ = std::make_unique<TUndoGroup>();
    editText_ = text;
    emit Changed();
}

void TUndoHistory::EndEdit()
{
    if (!edit_)
        return;
    std::unique_ptr<TUndoGroup> edit = std::move(edit_);
    if (!edit->IsEmpty())
        Push(std::move(edit), editText_);
    emit Changed();
}

bool TUndoHistory::CanUndo() const
{
    return !edit_ && stack_.canUndo();
}

bool TUndoHistory::CanRedo() const
{
    return !edit_ && stack_.canRedo();
}

void TUndoHistory::Undo()
{
    if (!CanUndo())
        return;
    stack_.undo();
    emit Changed();
}

void TUndoHistory::Redo()
{
    if (!CanRedo())
        return;
    stack_.redo();
    emit Changed();
}

void TUndoHistory::Clear()
{
    edit_.reset();
    stack_.clear();
    emit Changed();
}

qint64 TUndoHistory::Bytes() const
{
    qint64 bytes = 0;
    for (int i = 0; i < stack_.count(); ++i)
        bytes += StepAt(stack_, i)->Bytes();
    return bytes;
}

void TUndoHistory::Push(std::unique_ptr<TUndoAction> action, const QString& text)
{
    // The push drops the undone steps above the current one; the stack's
    // own limit drops the oldest beyond kStepLimit.
    stack_.push(new TStep(std::move(action), text));
    KeepWithinBytes();
}

void TUndoHistory::KeepWithinBytes()
{
    qint64 bytes = Bytes();
    if (bytes <= byteLimit_)
        return;
    // The stack cannot let go of its oldest step alone. Right after a push
    // every step is done, so it is built again from the newest steps that fit.
    struct TKept {
        std::unique_ptr<TUndoAction> Action;
        QString Text;
    };
    std::vector<TKept> steps;
    steps.reserve(size_t(stack_.count()));
    for (int i = 0; i < stack_.count(); ++i) {
        TStep* step = StepAt(stack_, i);
        steps.push_back({step->Take(), step->text()});
    }
    stack_.clear();
    size_t first = 0;
    for (; first < steps.size() && bytes > byteLimit_; ++first)
        bytes -= steps[first].Action->Bytes();
    for (size_t i = first; i < steps.size(); ++i)
        stack_.push(new TStep(std::move(steps[i].Action), steps[i].Text));
}
