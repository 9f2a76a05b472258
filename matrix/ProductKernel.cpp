// The dense product's blocking, vector units and threads (see ProductKernel.h).
//
// Blocking as in the usual fast products: a block of kDepth values of k at a
// time, the right operand's block packed so that a tile's columns lie side by
// side for each k, the left operand's block packed so that a tile's rows do.
// A partial sum leaves its register between blocks of k and comes back
// unchanged (a double stored and loaded is the same double), so the blocking
// changes no bit. Nothing here may fuse a multiply and an add: the project
// compiles with -ffp-contract=off (GCC fuses otherwise, even in strict ISO
// mode), and Clang is told so below; a fused sum fails tst_product_kernel.
#include "ProductKernel.h"

#include "Cancel.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__GNUC__)
#define MATRICES_GNU_VECTORS 1
#define MATRICES_UNROLL _Pragma("GCC unroll 32")
#else
#define MATRICES_GNU_VECTORS 0
#define MATRICES_UNROLL
#endif

#if MATRICES_GNU_VECTORS && (defined(__x86_64__) || defined(__i386__))
#define MATRICES_X86_UNITS 1
#else
#define MATRICES_X86_UNITS 0
#endif

#if defined(__clang__)
// Clang fuses within an expression by default; the sums must not be fused.
#pragma clang fp contract(off)
#endif

namespace {

// Values of k per block: the right operand's tile columns for one block
// (kDepth x 8 doubles, 16 KiB) stay in the first-level cache.
constexpr std::size_t kDepth = 256;

// Below this many multiply-adds (a 256 x 256 product, a few hundred
// microseconds) a product runs on one thread: starting a thread costs tens of
// microseconds, more when the other cores are busy. Above it each thread gets
// at least half as much.
constexpr double kParallelWork = double(1 << 24);
constexpr double kWorkPerThread = double(1 << 23);
// Each thread packs the whole left operand for itself; with this many result
// columns to a thread, that copying stays at a few per cent of its work.
constexpr std::size_t kColumnsPerThread = 64;

struct TJob {
    const double* const* A;
    const double* const* B;
    double* const* C;
    std::size_t Rows;
    std::size_t Inner;
    std::size_t Cols;
    // Looked at before every block of rows (about a millisecond of work at
    // most), so that a cancel stops a product of any size at once; the
    // cancelled product's result is dropped.
    const std::atomic<bool>* Cancel = nullptr;
};

struct TUnitKernel {
    std::size_t TileRows;
    std::size_t TileCols;
    std::size_t BlockRows;
    std::size_t BlockCols;
    void (*Range)(const TJob& job, std::size_t c0, std::size_t c1, double* packLeft, double* packRight) noexcept;
};

// Rows [r0, r0 + mc) and k [k0, k0 + kc) of a, in panels of kRows rows, one
// panel after the other, and within a panel k after k. The last panel is
// padded with zeros to whole vectors of kLanes.
template <std::size_t kRows, std::size_t kLanes>
void PackLeft(const TJob& job, std::size_t r0, std::size_t mc, std::size_t k0, std::size_t kc, double* out)
{
    for (std::size_t p = 0; p < mc; p += kRows) {
        const std::size_t height = std::min(kRows, mc - p);
        if (height == kRows) {
            for (std::size_t k = k0; k < k0 + kc; ++k, out += kRows)
                std::memcpy(out, job.A[k] + r0 + p, kRows * sizeof(double));
            continue;
        }
        const std::size_t padded = (height + kLanes - 1) / kLanes * kLanes;
        for (std::size_t k = k0; k < k0 + kc; ++k, out += padded) {
            std::copy(job.A[k] + r0 + p, job.A[k] + r0 + p + height, out);
            std::fill(out + height, out + padded, 0.0);
        }
    }
}

// k [k0, k0 + kc) and columns [c0, c0 + nc) of b, in panels of kCols columns:
// within a panel, k after k, the panel's columns side by side. The last panel
// is padded with zero columns.
template <std::size_t kCols>
void PackRight(const TJob& job, std::size_t k0, std::size_t kc, std::size_t c0, std::size_t nc, double* out)
{
    for (std::size_t p = 0; p < nc; p += kCols) {
        const std::size_t width = std::min(kCols, nc - p);
        const double* from[kCols];
        for (std::size_t j = 0; j < width; ++j)
            from[j] = job.B[c0 + p + j] + k0;
        if (width == kCols) {
            for (std::size_t k = 0; k < kc; ++k, out += kCols)
                for (std::size_t j = 0; j < kCols; ++j)
                    out[j] = from[j][k];
            continue;
        }
        for (std::size_t k = 0; k < kc; ++k, out += kCols) {
            for (std::size_t j = 0; j < width; ++j)
                out[j] = from[j][k];
            std::fill(out + width, out + kCols, 0.0);
        }
    }
}

// Plain C++ for every compiler and machine.
namespace Scalar {
using Vec = double;
constexpr std::size_t kLanes = 1;
constexpr int kTileVectors = 4;
constexpr std::size_t kTileCols = 2;
constexpr std::size_t kBlockRows = 64;
constexpr std::size_t kBlockCols = 1024;
#include "ProductKernel.inc"
} // namespace Scalar

#if MATRICES_GNU_VECTORS
// Two doubles: SSE2, which every x86-64 has; NEON and the like elsewhere.
namespace Vector128 {
typedef double Vec __attribute__((vector_size(16)));
constexpr std::size_t kLanes = 2;
constexpr int kTileVectors = 2;
constexpr std::size_t kTileCols = 4;
constexpr std::size_t kBlockRows = 128;
constexpr std::size_t kBlockCols = 1024;
#include "ProductKernel.inc"
} // namespace Vector128
#endif

#if MATRICES_X86_UNITS
// The wider units are compiled for their instruction sets and only run where
// the processor has them. AVX-512F has fused multiply-adds of its own: only
// -ffp-contract=off (GCC) and the pragma above (Clang) keep them out.
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx")
#endif
namespace Vector256 {
typedef double Vec __attribute__((vector_size(32)));
constexpr std::size_t kLanes = 4;
constexpr int kTileVectors = 2;
constexpr std::size_t kTileCols = 4;
constexpr std::size_t kBlockRows = 128;
constexpr std::size_t kBlockCols = 1024;
#include "ProductKernel.inc"
} // namespace Vector256
#if defined(__clang__)
#pragma clang attribute pop
#pragma clang attribute push(__attribute__((target("avx512f"))), apply_to = function)
#else
#pragma GCC pop_options
#pragma GCC push_options
#pragma GCC target("avx512f")
#endif
// 24 x 8 sums in 24 of the 32 registers; the rest hold a column of the left
// operand and the products on their way to the sums.
namespace Vector512 {
typedef double Vec __attribute__((vector_size(64)));
constexpr std::size_t kLanes = 8;
constexpr int kTileVectors = 3;
constexpr std::size_t kTileCols = 8;
constexpr std::size_t kBlockRows = 192;
constexpr std::size_t kBlockCols = 1024;
#include "ProductKernel.inc"
} // namespace Vector512
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#endif

bool Has(TProductUnit unit)
{
    switch (unit) {
    case TProductUnit::Scalar:
    case TProductUnit::Widest:
        return true;
    case TProductUnit::Vector128:
        return MATRICES_GNU_VECTORS;
#if MATRICES_X86_UNITS
    case TProductUnit::Vector256: {
        static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx") != 0);
        return has;
    }
    case TProductUnit::Vector512: {
        static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("avx512f") != 0);
        return has;
    }
#endif
    default:
        return false;
    }
}

const TUnitKernel& KernelFor(TProductUnit wanted)
{
    int unit = wanted == TProductUnit::Widest ? int(TProductUnit::Vector512) : int(wanted);
    while (unit > int(TProductUnit::Scalar) && !Has(TProductUnit(unit)))
        --unit;
    switch (TProductUnit(unit)) {
#if MATRICES_X86_UNITS
    case TProductUnit::Vector512:
        return Vector512::kKernel;
    case TProductUnit::Vector256:
        return Vector256::kKernel;
#endif
#if MATRICES_GNU_VECTORS
    case TProductUnit::Vector128:
        return Vector128::kKernel;
#endif
    default:
        return Scalar::kKernel;
    }
}

std::size_t ThreadCount(int requested, const TJob& job, std::size_t tiles)
{
    std::size_t threads = 1;
    if (requested > 0) {
        threads = std::size_t(requested);
    } else {
        const double work = double(job.Rows) * double(job.Inner) * double(job.Cols);
        if (work >= kParallelWork)
            threads = std::min({std::size_t(std::max(1u, std::thread::hardware_concurrency())),
                                std::size_t(work / kWorkPerThread), job.Cols / kColumnsPerThread});
    }
    return std::max<std::size_t>(1, std::min(threads, tiles));
}

// Packing space stays with the thread that asked for a product: fresh memory
// costs a page fault per page, which takes longer than a product of a few
// hundred rows. Space beyond kKeptScratch doubles (32 MiB) is given back after
// the product.
constexpr std::size_t kKeptScratch = std::size_t(1) << 22;

class TScratch {
public:
    explicit TScratch(std::size_t count)
    {
        thread_local std::unique_ptr<double[]> kept;
        thread_local std::size_t keptCount = 0;
        count += 8; // room to align
        if (count > kKeptScratch) {
            OneOff.reset(new double[count]);
            Base = OneOff.get();
        } else {
            if (count > keptCount) {
                kept.reset();
                keptCount = 0;
                kept.reset(new double[count]);
                keptCount = count;
            }
            Base = kept.get();
        }
        const auto address = reinterpret_cast<std::uintptr_t>(Base);
        Base += (64 - address % 64) % 64 / sizeof(double);
    }

    double* Data() const { return Base; }

private:
    std::unique_ptr<double[]> OneOff;
    double* Base = nullptr;
};

// Whole cache lines (8 doubles), so that threads never share one.
constexpr std::size_t Lines(std::size_t doubles) { return (doubles + 7) / 8 * 8; }

} // namespace

bool ProductUnitAvailable(TProductUnit unit) { return Has(unit); }

void MultiplyColumns(const double* const* a, const double* const* b, double* const* c, std::size_t rows,
                     std::size_t inner, std::size_t cols, const TProductSettings& settings)
{
    if (rows == 0 || cols == 0)
        return;
    if (inner == 0) {
        for (std::size_t j = 0; j < cols; ++j)
            std::fill(c[j], c[j] + rows, 0.0);
        return;
    }
    const TJob job{a, b, c, rows, inner, cols, CurrentCancelFlag()};
    const TUnitKernel& kernel = KernelFor(settings.Unit);

    // Whole tiles of columns to each thread, as evenly as they go.
    const std::size_t tiles = (cols + kernel.TileCols - 1) / kernel.TileCols;
    const std::size_t threads = ThreadCount(settings.Threads, job, tiles);
    const auto bound = [&](std::size_t t) { return std::min(cols, tiles * t / threads * kernel.TileCols); };

    // Packing space for each thread, taken here so that a failed allocation
    // throws on the caller's thread before any work starts.
    const std::size_t depth = std::min(kDepth, inner);
    const std::size_t leftRows =
        std::min(kernel.BlockRows, (rows + kernel.TileRows - 1) / kernel.TileRows * kernel.TileRows);
    std::size_t widest = 0;
    for (std::size_t t = 0; t < threads; ++t)
        widest = std::max(widest, std::min(kernel.BlockCols, bound(t + 1) - bound(t)));
    const std::size_t leftSize = Lines(leftRows * depth);
    const std::size_t rightSize = Lines((widest + kernel.TileCols - 1) / kernel.TileCols * kernel.TileCols * depth);
    const TScratch scratch(threads * (leftSize + rightSize));
    // Cancelled work stops between blocks of columns too; each column's sums
    // are the same whatever range it is computed in.
    const std::atomic<bool>* cancel = job.Cancel;
    const std::size_t chunk = std::max(kernel.BlockCols, kernel.TileCols);
    const auto run = [&](std::size_t t) {
        double* left = scratch.Data() + t * (leftSize + rightSize);
        const std::size_t end = bound(t + 1);
        for (std::size_t c0 = bound(t); c0 < end; c0 += chunk) {
            if (cancel && cancel->load(std::memory_order_relaxed))
                return;
            kernel.Range(job, c0, std::min(end, c0 + chunk), left, left + leftSize);
        }
    };
    if (threads == 1) {
        run(0);
        CheckCancel();
        return;
    }

    std::vector<std::thread> workers;
    workers.reserve(threads);
    try {
        for (std::size_t t = 1; t < threads; ++t)
            workers.emplace_back(run, t);
    } catch (const std::system_error&) {
        // No more threads to be had: this one does the rest.
    }
    run(0);
    for (std::size_t t = 1 + workers.size(); t < threads; ++t)
        run(t);
    for (auto& worker : workers)
        worker.join();
    CheckCancel();
}
