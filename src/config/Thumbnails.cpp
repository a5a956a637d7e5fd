/*
 * Thumbnail decodes a picture reduced and scales it to fit a size, giving a null image on any
 * Exception; Thumbnails runs it over batches of paths on QtConcurrent's thread pool through one
 * watcher. Make queues paths and starts a batch only when none runs; each finished batch calls
 * StartNext for what was queued meanwhile, and an empty queue reports progress(1, 1).
 */
#include "config/Thumbnails.h"

#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <utility>

#include "platform/Errors.h"
#include "players/picture/PictureFile.h"
#include "transition/BitmapImage.h"

QImage Thumbnail(const QString& path, QSize size) {
  try {
    // A JPEG is decoded reduced, as far as still covers the thumbnail.
    const auto reduction = [size](Size upright) {
      // The larger ratio keeps both sides at least the thumbnail's: 160x120 from an upright
      // 1600x900 gives max(0.1, 0.133) = 0.133, about 213x120.
      return std::max(static_cast<double>(size.width()) / upright.width,
                      static_cast<double>(size.height()) / upright.height);
    };
    const Bitmap bitmap = LoadPicture(path.toStdString(), reduction);
    return WrapBitmap(bitmap).scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  } catch (const Exception&) {
    return {};
  }
}

Thumbnails::Thumbnails(QSize size, QObject* parent) : QObject(parent), size_(size) {
  connect(&watcher_, &QFutureWatcher<Result>::resultReadyAt, this, [this](int index) {
    const Result result = watcher_.resultAt(index);
    emit ready(result.path, result.image);
  });
  connect(&watcher_, &QFutureWatcher<Result>::progressValueChanged, this,
          [this](int done) { emit progress(done, watcher_.progressMaximum()); });
  connect(&watcher_, &QFutureWatcher<Result>::finished, this, &Thumbnails::StartNext);
}

Thumbnails::~Thumbnails() {
  watcher_.cancel();
  watcher_.waitForFinished();
}

void Thumbnails::Make(const QStringList& paths) {
  pending_ += paths;
  if (!watcher_.isRunning()) StartNext();
}

void Thumbnails::StartNext() {
  if (pending_.isEmpty()) {
    emit progress(1, 1);
    return;
  }
  const QStringList batch = std::exchange(pending_, {});
  // Captured by value, so the workers never read the object's members.
  const QSize size = size_;
  watcher_.setFuture(QtConcurrent::mapped(batch, [size](const QString& path) {
    return Result{path, Thumbnail(path, size)};
  }));
}
