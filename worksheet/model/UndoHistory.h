#pragma once
// A worksheet's history of changes. A step is recorded after it has been
// done. The history keeps at most kStepLimit steps and kByteLimit bytes of
// recorded data; past either, the oldest steps go. A step too large to keep is
// not kept, and the history says so once. While a tile is edited, what is
// recorded gathers into one open step that joins the history when the edit
// ends; until then there is nothing to undo or redo.
//
// The history also knows whether the worksheet is as it was last saved or
// loaded: its clean index is the place among the steps of that state, and the
// worksheet is modified whenever the history stands elsewhere. Undoing back to
// it makes the worksheet unmodified again. A few commands count as a change
// although they change nothing that a step could hold (entering edit mode, a
// press on a tile, a rename that keeps the name): they mark the worksheet
// touched, which only a save, a load or a return to the clean index undoes.

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

// One recorded change, done when it is recorded.
class TUndoAction {
public:
    virtual ~TUndoAction() = default;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    // The recorded data it holds now, its own bookkeeping included.
    virtual qint64 Bytes() const = 0;
    // Whether it leaves every tile and label at its place in the lists. The
    // steps before one that moves them cannot be undone without it.
    virtual bool KeepsPlaces() const { return true; }
};

// Several changes as one: redone in order, undone in reverse order.
class TUndoGroup : public TUndoAction {
public:
    void Add(std::unique_ptr<TUndoAction> part) { parts_.push_back(std::move(part)); }
    bool IsEmpty() const { return parts_.empty(); }
    int Count() const { return int(parts_.size()); }
    TUndoAction* Last() const { return parts_.empty() ? nullptr : parts_.back().get(); }

    void Undo() override;
    void Redo() override;
    qint64 Bytes() const override;
    bool KeepsPlaces() const override;

private:
    std::vector<std::unique_ptr<TUndoAction>> parts_;
};

class TUndoHistory : public QObject {
    Q_OBJECT
public:
    static constexpr int kStepLimit = 1000;
    static constexpr qint64 kByteLimit = qint64(256) << 20;

    TUndoHistory();
    ~TUndoHistory() override;

    void SetByteLimit(qint64 bytes) { byteLimit_ = bytes; }
    qint64 ByteLimit() const { return byteLimit_; }

    // A new step named `text`, or a part of the open edit. Nothing is kept
    // while the history is paused.
    void Record(std::unique_ptr<TUndoAction> action, const QString& text);

    // The edit named `text` gathers what is recorded until EndEdit, which
    // records it as one step (none when nothing was recorded).
    void BeginEdit(const QString& text);
    void EndEdit();
    bool InEdit() const { return edit_ != nullptr; }
    // The last part recorded in the open edit, or nullptr.
    const TUndoAction* LastOfEdit() const { return edit_ ? edit_->Last() : nullptr; }

    bool CanUndo() const { return !edit_ && index_ > 0; }
    bool CanRedo() const { return !edit_ && index_ < int(steps_.size()); }
    QString UndoText() const { return index_ > 0 ? steps_[size_t(index_ - 1)].Text : QString(); }
    QString RedoText() const { return CanRedo() ? steps_[size_t(index_)].Text : QString(); }
    void Undo();
    void Redo();
    // Forgets every step and the open edit.
    void Clear();

    // The saved state: the worksheet as it stands now is the one on disk.
    void SetClean();
    // A change no step holds (see above): the worksheet is modified.
    void MarkTouched();
    // Whether the worksheet is as it was last saved or loaded.
    bool IsClean() const { return !touched_ && index_ == cleanIndex_ && EditParts() == cleanEditParts_; }

    int Count() const { return int(steps_.size()); }
    // How many steps are done: the next undo undoes step Index() - 1.
    int Index() const { return index_; }
    // The recorded data of every step, done or undone.
    qint64 Bytes() const;

    // While a pause lives, nothing is recorded (loading a file is no step).
    class TPause {
    public:
        explicit TPause(TUndoHistory& history) : history_(history) { ++history_.paused_; }
        ~TPause() { --history_.paused_; }
        TPause(const TPause&) = delete;
        TPause& operator=(const TPause&) = delete;

    private:
        TUndoHistory& history_;
    };

signals:
    // The steps, the position among them, the open edit or the saved state changed.
    void Changed();
    // The change named `text` was too large to keep: it cannot be undone.
    void NotKept(const QString& text);

private:
    struct TStep {
        std::unique_ptr<TUndoAction> Action;
        QString Text;
    };
    void Push(std::unique_ptr<TUndoAction> action, const QString& text);

    // Where undo and redo land when the saved state is reached again.
    void ReachedIndex();
    int EditParts() const { return edit_ ? edit_->Count() : 0; }

    std::vector<TStep> steps_;
    int index_ = 0;
    // The place of the saved state among the steps; -1 when no undo or redo
    // can reach it any more.
    int cleanIndex_ = 0;
    // A save in the middle of an edit: how many of its parts it had then.
    int cleanEditParts_ = 0;
    bool touched_ = false;
    qint64 byteLimit_ = kByteLimit;
    int paused_ = 0;
    std::unique_ptr<TUndoGroup> edit_;
    QString editText_;
};
