#include "UndoHistory.h"

#include <algorithm>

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
    qint64 bytes = qint64(sizeof(TUndoGroup)) + qint64(parts_.capacity() * sizeof(parts_[0]));
    for (const auto& part : parts_)
        bytes += part->Bytes();
    return bytes;
}

bool TUndoGroup::KeepsPlaces() const
{
    return std::all_of(parts_.begin(), parts_.end(), [](const auto& part) { return part->KeepsPlaces(); });
}

TUndoHistory::TUndoHistory() = default;

TUndoHistory::~TUndoHistory() = default;

void TUndoHistory::Record(std::unique_ptr<TUndoAction> action, const QString& text)
{
    if (paused_ > 0) {
        // Changed with no step to go back by: the saved state is out of reach.
        cleanIndex_ = -1;
        emit Changed();
        return;
    }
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
    if (!edit->IsEmpty()) {
        // Saved in the middle of this edit, the worksheet is as saved after
        // it only when nothing was added since.
        const bool savedInside = cleanIndex_ == index_ && cleanEditParts_ > 0;
        const bool nothingSince = cleanEditParts_ == edit->Count();
        Push(std::move(edit), editText_);
        if (savedInside)
            cleanIndex_ = nothingSince ? index_ : -1;
    }
    cleanEditParts_ = 0;
    emit Changed();
}

void TUndoHistory::Undo()
{
    if (!CanUndo())
        return;
    --index_;
    steps_[size_t(index_)].Action->Undo();
    ReachedIndex();
    emit Changed();
}

void TUndoHistory::Redo()
{
    if (!CanRedo())
        return;
    steps_[size_t(index_)].Action->Redo();
    ++index_;
    ReachedIndex();
    emit Changed();
}

void TUndoHistory::ReachedIndex()
{
    // Back at the saved state, the worksheet is as it is on disk again.
    if (index_ == cleanIndex_)
        touched_ = false;
}

void TUndoHistory::Clear()
{
    // The worksheet stays as it is: saved, if it was so.
    const bool clean = IsClean();
    edit_.reset();
    steps_.clear();
    index_ = 0;
    cleanIndex_ = clean ? 0 : -1;
    cleanEditParts_ = 0;
    emit Changed();
}

void TUndoHistory::SetClean()
{
    cleanIndex_ = index_;
    cleanEditParts_ = EditParts();
    touched_ = false;
    emit Changed();
}

void TUndoHistory::MarkTouched()
{
    if (touched_)
        return;
    touched_ = true;
    emit Changed();
}

qint64 TUndoHistory::Bytes() const
{
    qint64 bytes = 0;
    for (const TStep& step : steps_)
        bytes += step.Action->Bytes();
    return bytes;
}

void TUndoHistory::Push(std::unique_ptr<TUndoAction> action, const QString& text)
{
    // A new step makes the undone ones above it meaningless, the saved state
    // among them.
    steps_.erase(steps_.begin() + index_, steps_.end());
    if (cleanIndex_ > index_)
        cleanIndex_ = -1;
    const qint64 bytes = action->Bytes();
    if (bytes > byteLimit_) {
        // The earlier steps stay, unless this change moved tiles or labels
        // in their lists: theirs would then find the wrong ones. No undo
        // reaches the saved state across a change that was not kept.
        if (!action->KeepsPlaces())
            steps_.clear();
        index_ = int(steps_.size());
        cleanIndex_ = -1;
        emit NotKept(text);
        return;
    }
    steps_.push_back({std::move(action), text});
    qint64 total = Bytes();
    size_t drop = 0;
    while (drop < steps_.size() - 1 && (steps_.size() - drop > size_t(kStepLimit) || total > byteLimit_))
        total -= steps_[drop++].Action->Bytes();
    steps_.erase(steps_.begin(), steps_.begin() + std::ptrdiff_t(drop));
    index_ = int(steps_.size());
    cleanIndex_ = cleanIndex_ >= int(drop) ? cleanIndex_ - int(drop) : -1;
}
