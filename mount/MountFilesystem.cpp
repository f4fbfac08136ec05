#define FUSE_USE_VERSION 35
#include "MountFilesystem.h"

#include "ArchScanAdapter.h"
#include "ArchiveReceiver.h"
#include "EntryReader.h"
#include "VellumObject.h"

#include <fuse.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Collects the names and sizes a scan reports.
class CEntryCollector : public CArchiveReceiver {
public:
    explicit CEntryCollector(CMountTree& tree, const std::function<void(const std::string&)>& report)
        : tree(tree), report(report) {}
    void OnArchScanItem(const MPQData::TFileData& record, int) override
    {
        std::string why;
        if (!tree.Add(record.name, record.size, why))
            report("not shown: " + record.name + ": " + why);
    }

private:
    CMountTree& tree;
    const std::function<void(const std::string&)>& report;
};

CMountFilesystem& Self()
{
    return *static_cast<CMountFilesystem*>(fuse_get_context()->private_data);
}

} // namespace

struct CMountFilesystem::Operations {
    static void* Init(fuse_conn_info*, fuse_config* config)
    {
        // Nothing in an archive ever changes while it is mounted, so the
        // kernel may keep names, attributes and pages as long as it likes.
        config->kernel_cache = 1;
        config->entry_timeout = 86400;
        config->attr_timeout = 86400;
        config->negative_timeout = 86400;
        config->use_ino = 1;
        return fuse_get_context()->private_data;
    }

    static void Fill(const CMountFilesystem& fs, const CMountTree::Node_t& node, struct stat* st)
    {
        std::memset(st, 0, sizeof *st);
        st->st_ino = static_cast<ino_t>(&node - &fs.tree.Node(CMountTree::Root)) + 1;
        st->st_mode = node.folder ? (S_IFDIR | 0555) : (S_IFREG | 0444);
        st->st_nlink = node.folder ? 2 : 1;
        st->st_size = node.folder ? 0 : static_cast<off_t>(node.size);
        st->st_blksize = 1 << 17;
        st->st_blocks = (st->st_size + 511) / 512;
        st->st_uid = getuid();
        st->st_gid = getgid();
        st->st_atime = st->st_mtime = st->st_ctime = static_cast<time_t>(fs.mountTime);
    }

    static int GetAttr(const char* path, struct stat* st, fuse_file_info*)
    {
        const CMountFilesystem& fs = Self();
        const CMountTree::Node_t* node = fs.tree.Find(path);
        if (node == nullptr)
            return -ENOENT;
        Fill(fs, *node, st);
        return 0;
    }

    static int ReadDir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t, fuse_file_info*,
                       fuse_readdir_flags flags)
    {
        const CMountFilesystem& fs = Self();
        const CMountTree::Node_t* node = fs.tree.Find(path);
        if (node == nullptr)
            return -ENOENT;
        if (!node->folder)
            return -ENOTDIR;
        const fuse_fill_dir_flags plus = (flags & FUSE_READDIR_PLUS) ? FUSE_FILL_DIR_PLUS : fuse_fill_dir_flags(0);
        struct stat st;
        Fill(fs, *node, &st);
        fill(buffer, ".", &st, 0, plus);
        fill(buffer, "..", nullptr, 0, fuse_fill_dir_flags(0));
        for (uint32_t child : node->children) {
            const CMountTree::Node_t& entry = fs.tree.Node(child);
            Fill(fs, entry, &st);
            if (fill(buffer, entry.name.c_str(), &st, 0, plus) != 0)
                break;
        }
        return 0;
    }

    static int Open(const char* path, fuse_file_info* info)
    {
        CMountFilesystem& fs = Self();
        const CMountTree::Node_t* node = fs.tree.Find(path);
        if (node == nullptr)
            return -ENOENT;
        if (node->folder)
            return -EISDIR;
        if ((info->flags & O_ACCMODE) != O_RDONLY)
            return -EROFS;
        std::unique_ptr<CEntryReader> reader = fs.archive.OpenReader(node->entry);
        if (!reader) {
            fs.report("cannot open " + node->entry + ": the archive refuses it or its data is damaged");
            return -EIO;
        }
        info->fh = reinterpret_cast<uint64_t>(reader.release());
        info->keep_cache = 1;
        return 0;
    }

    static int Read(const char* path, char* out, size_t length, off_t offset, fuse_file_info* info)
    {
        CEntryReader* reader = reinterpret_cast<CEntryReader*>(info->fh);
        if (reader == nullptr || offset < 0)
            return -EIO;
        const long long read = reader->Read(out, length, static_cast<uint64_t>(offset));
        if (read < 0) {
            const CMountTree::Node_t* node = Self().tree.Find(path);
            Self().report("cannot read " + (node ? node->entry : std::string(path)) + " at byte " +
                          std::to_string(offset) + ": its data is damaged");
            return -EIO;
        }
        return static_cast<int>(read);
    }

    static int Release(const char*, fuse_file_info* info)
    {
        delete reinterpret_cast<CEntryReader*>(info->fh);
        info->fh = 0;
        return 0;
    }
};

CMountFilesystem::CMountFilesystem(CVellumObject& archive, std::function<void(const std::string&)> report)
    : archive(archive), report(std::move(report))
{
}

size_t CMountFilesystem::Build()
{
    CEntryCollector collector(tree, report);
    CArchScanAdapter adapter(&collector);
    archive.ScanFiles(&adapter, "*");
    return tree.FileCount();
}

int CMountFilesystem::Run(const std::string& mountpoint, std::string& error)
{
    mountTime = static_cast<long long>(std::time(nullptr));
    fuse_operations operations{};
    operations.init = Operations::Init;
    operations.getattr = Operations::GetAttr;
    operations.readdir = Operations::ReadDir;
    operations.open = Operations::Open;
    operations.read = Operations::Read;
    operations.release = Operations::Release;

    const char* const argv[] = {"vellum", "-o", "ro,fsname=vellum,subtype=vellum,default_permissions"};
    fuse_args args = FUSE_ARGS_INIT(0, nullptr);
    for (const char* arg : argv)
        fuse_opt_add_arg(&args, arg);
    fuse* session = fuse_new(&args, &operations, sizeof operations, this);
    fuse_opt_free_args(&args);
    if (session == nullptr) {
        error = "the FUSE library refuses its settings";
        return -1;
    }
    if (fuse_mount(session, mountpoint.c_str()) != 0) {
        fuse_destroy(session);
        error = "cannot mount on " + mountpoint + " (is /dev/fuse there and may this user use it? is the folder empty?)";
        return -1;
    }
    fuse_session* loop = fuse_get_session(session);
    fuse_set_signal_handlers(loop);
    // One thread: the archive library keeps state per open archive.
    const int served = fuse_loop(session);
    fuse_remove_signal_handlers(loop);
    fuse_unmount(session);
    fuse_destroy(session);
    if (served < 0) {
        error = "the FUSE session ended with an error";
        return -1;
    }
    return 0;
}
