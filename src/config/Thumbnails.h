#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QStringList>

// Makes small pictures of picture files off the user-interface thread, one batch at a time;
// batches asked for meanwhile wait their turn. A file that cannot be read gives a null image.
class Thumbnails : public QObject {
  Q_OBJECT

 public:
  explicit Thumbnails(QSize size, QObject* parent = nullptr);
  ~Thumbnails() override;

  void Make(const QStringList& paths);
  bool Busy() const { return watcher_.isRunning(); }

 signals:
  void ready(const QString& path, const QImage& thumbnail);
  // done of total in the batch running; done == total when the last batch has ended.
  void progress(int done, int total);

 private:
  struct Result {
    QString path;
    QImage image;
  };
  void StartNext();

  QSize size_;
  QStringList pending_;
  QFutureWatcher<Result> watcher_;
};

// The picture at path scaled to fit size, or a null image when it cannot be read.
QImage Thumbnail(const QString& path, QSize size);
