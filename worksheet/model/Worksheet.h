#pragma once
// The worksheet's records: its tiles and labels in list order. They change
// only through index-based insert, take, swap and change, and each of them
// tells the views what changed, so that widgets never hold data of their own.
// Whether the worksheet changed since it was saved is its history's to say
// (UndoHistory.h), and which file it belongs to its file's (DocumentFile.h).

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

#include "Records.h"

enum class TItemKind { Tile, Label };

class TWorksheet : public QObject {
    Q_OBJECT
public:
    explicit TWorksheet(QObject* parent = nullptr);
    ~TWorksheet() override;

    int TileCount() const { return Count<TTileRecord>(); }
    int LabelCount() const { return Count<TLabelRecord>(); }
    const TTileRecord& Tile(int index) const { return At<TTileRecord>(index); }
    const TLabelRecord& Label(int index) const { return At<TLabelRecord>(index); }
    bool IsEmpty() const { return TileCount() == 0 && LabelCount() == 0; }

    // A tile's matrix for reading and for the engine calls of a command. A
    // change made through it is announced by Change or Touched; a record
    // keeps its address for as long as it is on the worksheet.
    TMatrix& MatrixOf(int index);
    // The tile that holds this matrix or record, or -1.
    int IndexOfMatrix(const TMatrix* matrix) const;
    int IndexOfTile(const TTileRecord* record) const;
    int IndexOfLabel(const TLabelRecord* record) const;

    // The rows of matrices without columns and the columns of matrices
    // without rows, together: held to kMaxEmptyLines (Matrix.h).
    int64_t EmptyLines() const;
    // Throws ESizeLimit when `matrix` would take the worksheet past that
    // budget in place of the tile at `replacing` (-1: as a new tile).
    void CheckEmptyBudget(const TMatrix& matrix, int replacing = -1) const;

    // The operations, for tile and label records alike (R is TTileRecord or
    // TLabelRecord). Indices outside the list throw EListError.
    template <class R> int Count() const;
    template <class R> const R& At(int index) const;
    // Puts a record in at index (0 to Count). A record without a layer
    // (0) goes above everything on the worksheet.
    template <class R> void Insert(int index, R record);
    template <class R> R Take(int index);
    // Exchanges the record at index with `other`. Without TPart::Items in
    // `parts` a tile's elements and sizes stay where they are.
    template <class R> void Swap(int index, R& other, TParts parts = kAllParts);
    // Runs `change` on the record and announces `parts`, also when the change
    // ends in an error part-way.
    template <class R> void Change(int index, TParts parts, const std::function<void(R&)>& change);
    // Announces a change already made through MatrixOf.
    void Touched(int index, TParts parts) { emit Changed(TItemKind::Tile, index, parts); }

    // Moves every record of `other` after this worksheet's own records, in
    // its order and above everything here; `other` is left empty.
    void Append(TWorksheet& other);

    // Many changes in a row (a load, a clearing, an undo step of many
    // records): while one lasts the views may put off what they would do
    // after every change and do it once at its end. Batches nest; only the
    // outermost one is announced.
    class TBatch {
    public:
        explicit TBatch(TWorksheet& sheet);
        ~TBatch();
        TBatch(const TBatch&) = delete;
        TBatch& operator=(const TBatch&) = delete;

    private:
        TWorksheet& sheet_;
    };
    bool InBatch() const { return batchDepth_ > 0; }

signals:
    void BatchStarted();
    void BatchFinished();
    void Inserted(TItemKind kind, int index);
    void Removed(TItemKind kind, int index);
    void Changed(TItemKind kind, int index, TParts parts);

private:
    template <class R> std::vector<std::unique_ptr<R>>& List();
    template <class R> const std::vector<std::unique_ptr<R>>& List() const;
    template <class R> static constexpr TItemKind KindOf();
    size_t Checked(int index, size_t size) const;

    std::vector<std::unique_ptr<TTileRecord>> tiles_;
    std::vector<std::unique_ptr<TLabelRecord>> labels_;
    uint64_t topLayer_ = 0;
    int batchDepth_ = 0;
};

// Walks a list view by index, handing out its entries by value: the views
// below and the window's list of labels.
template <class List> class TIndexIterator {
public:
    TIndexIterator(const List& list, int index) : list_(list), index_(index) {}
    auto operator*() const { return list_[index_]; }
    TIndexIterator& operator++()
    {
        ++index_;
        return *this;
    }
    bool operator!=(const TIndexIterator& other) const { return index_ != other.index_; }

private:
    const List& list_;
    int index_;
};

// The string list of a worksheet's matrices: each entry is the
// tile's list string with its matrix, in list order. A view over the
// document, so that both can never disagree.
class TMatrixList {
public:
    struct Entry {
        QString String;
        TMatrix* Object;
    };

    explicit TMatrixList(TWorksheet& sheet) : sheet_(sheet) {}

    int Count() const { return sheet_.TileCount(); }
    Entry operator[](int i) const { return {sheet_.Tile(i).Name, &sheet_.MatrixOf(i)}; }
    int IndexOfObject(const TMatrix* object) const { return sheet_.IndexOfMatrix(object); }

    TIndexIterator<TMatrixList> begin() const { return {*this, 0}; }
    TIndexIterator<TMatrixList> end() const { return {*this, Count()}; }

private:
    TWorksheet& sheet_;
};
