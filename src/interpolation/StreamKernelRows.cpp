#include "interpolation/StreamKernelRows.h"

#include "image/StreamImage.h"
#include "threading/ThreadPool.h"

// Baseline unit: the only place where the stream kernels touch the image.

namespace vdr::streamrows {

Access open(const InterpolationKernelTable* table)
{
    const KvRenderer::StreamImage& image = tImageTransform<KvRenderer::StreamImage>::imageOf(table);
    Access a;
    // Kernels only read; lockRow is not const because it pins the block.
    a.image = const_cast<KvRenderer::StreamImage*>(&image);
    a.width = image.width;
    a.height = image.height;
    a.slot = ThreadPool::currentWorkerSlot();
    return a;
}

const uint8_t* lockRead(KvRenderer::StreamImage* image, int32_t row, int32_t slot)
{
    return image->lockRow(row, true, slot);
}

void unlock(KvRenderer::StreamImage* image, int32_t row)
{
    image->unlockRow(row);
}

} // namespace vdr::streamrows
