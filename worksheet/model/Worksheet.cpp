/*
 * Keeps the tiles and labels as two lists of heap-held records, changed only by index, with each
 * index checked and each change signalled. One template per operation serves both kinds through
 * List and KindOf, instantiated for the two record types. Heap records keep their addresses while
 * others come and go, which the IndexOf lookups compare against.
 */
#include "Worksheet.h"

#include <algorithm>
#include <utility>

#include "Errors.h"
#include "Matrix.h"

namespace {

void SwapRecords(TTileRecord& a, TTileRecord& b, TParts parts)
{
    // Everything of a tile but its elements and sizes: each keeps its matrix.
    if (!parts.testFlag(TPart::Items))
        std::swap(a.Matrix, b.Matrix);
    // When Items is absent the matrices were just exchanged, so this full swap trades them back:
    // each record keeps its own matrix while everything else changes sides.
    std::swap(a, b);
}

void SwapRecords(TLabelRecord& a, TLabelRecord& b, TParts)
{
    std::swap(a, b);
}

} // namespace

TWorksheet::TWorksheet(QObject* parent) : QObject(parent) {}

TWorksheet::~TWorksheet() = default;

template <> std::vector<std::unique_ptr<TTileRecord>>& TWorksheet::List<TTileRecord>() { return tiles_; }
template <> std::vector<std::unique_ptr<TLabelRecord>>& TWorksheet::List<TLabelRecord>() { return labels_; }
template <> const std::vector<std::unique_ptr<TTileRecord>>& TWorksheet::List<TTileRecord>() const { return tiles_; }
template <> const std::vector<std::unique_ptr<TLabelRecord>>& TWorksheet::List<TLabelRecord>() const
{
    return labels_;
}
template <> constexpr TItemKind TWorksheet::KindOf<TTileRecord>() { return TItemKind::Tile; }
template <> constexpr TItemKind TWorksheet::KindOf<TLabelRecord>() { return TItemKind::Label; }

// Rejects a negative index before the cast to size_t, and any index at or past size, by throwing
// EListError.
size_t TWorksheet::Checked(int index, size_t size) const
{
    if (index < 0 || size_t(index) >= size)
        throw EListError(index);
    return size_t(index);
}

template <class R> int TWorksheet::Count() const
{
    return int(List<R>().size());
}

template <class R> const R& TWorksheet::At(int index) const
{
    return *List<R>()[Checked(index, List<R>().size())];
}

template <class R> void TWorksheet::Insert(int index, R record)
{
    auto& list = List<R>();
    if (index < 0 || size_t(index) > list.size())
        throw EListError(index);
    // A zero layer takes the next one above all; any layer raises topLayer_ when higher. With
    // topLayer_ 5, layer 0 becomes 6, and layer 9 makes topLayer_ 9.
    if (record.Layer == 0)
        record.Layer = ++topLayer_;
    topLayer_ = std::max(topLayer_, record.Layer);
    list.insert(list.begin() + index, std::make_unique<R>(std::move(record)));
    emit Inserted(KindOf<R>(), index);
}

template <class R> R TWorksheet::Take(int index)
{
    auto& list = List<R>();
    const size_t at = Checked(index, list.size());
    // The owning pointer is kept before the erase so the record outlives its slot; Removed goes
    // out once the list no longer has it, and the record is then moved into the result.
    std::unique_ptr<R> taken = std::move(list[at]);
    list.erase(list.begin() + std::ptrdiff_t(at));
    emit Removed(KindOf<R>(), index);
    return std::move(*taken);
}

template <class R> void TWorksheet::Swap(int index, R& other, TParts parts)
{
    auto& list = List<R>();
    SwapRecords(*list[Checked(index, list.size())], other, parts);
    emit Changed(KindOf<R>(), index, parts);
}

template <class R> void TWorksheet::Change(int index, TParts parts, const std::function<void(R&)>& change)
{
    auto& list = List<R>();
    R& record = *list[Checked(index, list.size())];
    // Changed is sent even when the change throws, since the record may already be partly altered;
    // the exception then goes on to the caller.
    try {
        change(record);
    } catch (...) {
        emit Changed(KindOf<R>(), index, parts);
        throw;
    }
    emit Changed(KindOf<R>(), index, parts);
}

template int TWorksheet::Count<TTileRecord>() const;
template int TWorksheet::Count<TLabelRecord>() const;
template const TTileRecord& TWorksheet::At<TTileRecord>(int) const;
template const TLabelRecord& TWorksheet::At<TLabelRecord>(int) const;
template void TWorksheet::Insert<TTileRecord>(int, TTileRecord);
template void TWorksheet::Insert<TLabelRecord>(int, TLabelRecord);
template TTileRecord TWorksheet::Take<TTileRecord>(int);
template TLabelRecord TWorksheet::Take<TLabelRecord>(int);
template void TWorksheet::Swap<TTileRecord>(int, TTileRecord&, TParts);
template void TWorksheet::Swap<TLabelRecord>(int, TLabelRecord&, TParts);
template void TWorksheet::Change<TTileRecord>(int, TParts, const std::function<void(TTileRecord&)>&);
template void TWorksheet::Change<TLabelRecord>(int, TParts, const std::function<void(TLabelRecord&)>&);

namespace {

int64_t EmptyLinesOf(const TSimpMatrix& data)
{
    // Only a matrix with no rows or no columns counts, as its other size: ColCount 0 and RowCount
    // 7 counts 7, 0 by 0 counts 0, and any matrix with both sizes nonzero counts 0.
    return data.ColCount == 0 || data.RowCount == 0 ? std::max<int64_t>(data.ColCount, data.RowCount) : 0;
}

} // namespace

int64_t TWorksheet::EmptyLines() const
{
    int64_t lines = 0;
    for (const auto& tile : tiles_)
        lines += EmptyLinesOf(tile->Matrix.Data);
    return lines;
}

void TWorksheet::CheckEmptyBudget(const TMatrix& matrix, int replacing) const
{
    const int64_t incoming = EmptyLinesOf(matrix.Data);
    if (incoming == 0)
        return;
    // The tile being replaced gives up its own empty lines first, so putting a matrix of 6 empty
    // lines in place of a tile of 5 adds only 1 to the total.
    const int64_t replaced = replacing >= 0 ? EmptyLinesOf(Tile(replacing).Matrix.Data) : 0;
    if (EmptyLines() - replaced + incoming > kMaxEmptyLines)
        throw ESizeLimit("Пустых матриц на листе слишком много: у пустых матриц листа вместе не бывает больше "
                         + std::to_string(kMaxEmptyLines) + " строк и столбцов.");
}

TMatrix& TWorksheet::MatrixOf(int index)
{
    return tiles_[Checked(index, tiles_.size())]->Matrix;
}

int TWorksheet::IndexOfMatrix(const TMatrix* matrix) const
{
    for (size_t i = 0; i < tiles_.size(); ++i)
        if (&tiles_[i]->Matrix == matrix)
            return int(i);
    return -1;
}

int TWorksheet::IndexOfTile(const TTileRecord* record) const
{
    for (size_t i = 0; i < tiles_.size(); ++i)
        if (tiles_[i].get() == record)
            return int(i);
    return -1;
}

int TWorksheet::IndexOfLabel(const TLabelRecord* record) const
{
    for (size_t i = 0; i < labels_.size(); ++i)
        if (labels_[i].get() == record)
            return int(i);
    return -1;
}

TWorksheet::TBatch::TBatch(TWorksheet& sheet) : sheet_(sheet)
{
    if (sheet_.batchDepth_++ == 0)
        emit sheet_.BatchStarted();
}

TWorksheet::TBatch::~TBatch()
{
    if (--sheet_.batchDepth_ == 0)
        emit sheet_.BatchFinished();
}

void TWorksheet::Append(TWorksheet& other)
{
    const TBatch batch(*this);
    // The other worksheet's stacking order, above everything here.
    const uint64_t base = topLayer_;
    // Taking index 0 each time and appending keeps the other sheet's order; all labels move before
    // any tile.
    while (other.LabelCount() > 0) {
        TLabelRecord label = other.Take<TLabelRecord>(0);
        // Adding the old topLayer_ puts the moved item above everything here while keeping its
        // order among the others; Insert then lifts topLayer_ to the highest of them.
        label.Layer += base;
        Insert(LabelCount(), std::move(label));
    }
    while (other.TileCount() > 0) {
        TTileRecord tile = other.Take<TTileRecord>(0);
        tile.Layer += base;
        Insert(TileCount(), std::move(tile));
    }
}
