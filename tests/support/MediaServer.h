#pragma once

#include <QString>
#include <memory>

// Serves test media on 127.0.0.1 (ephemeral port, its own threads), as real panels do:
// files under /media/ with HTTP Range, so players can seek; and endless live streams: any
// /live/<user>/<password>/<id>.ts plays the given MPEG-TS file over and over at real-time pace;
// /slow/<bytes per second>/<file> sends a file of the folder no faster than that, so a player
// runs dry.
class MediaServer
{
public:
    // `folder` holds the files served under /media/; `liveFile` and its duration feed /live/.
    // With `oddChannelFile`, channels with an odd id play that file instead, so a test can tell
    // neighbouring channels apart by their pictures.
    MediaServer(const QString &folder, const QString &liveFile, double liveSeconds,
                const QString &oddChannelFile = {});
    ~MediaServer();
    MediaServer(const MediaServer &) = delete;
    MediaServer &operator=(const MediaServer &) = delete;

    // "http://127.0.0.1:<port>"
    QString baseUrl() const;
    // How many live streams have been requested so far.
    int liveRequests() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
