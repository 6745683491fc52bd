/*
 * Checks how a tile layer's text becomes gids: plain base64, CSV, and base64 around raw, zlib,
 * gzip or zstd data. The caller gives the tile count it expects, and a result of another size is
 * refused. Failures come back as an empty result, with the gid decoders also filling the caller's
 * error string, which the tests search for the codec's name or the reason.
 */
#include <gtest/gtest.h>

#include "tmx/TMXTileDecoder.h"

using tmx::TMXTileDecoder;

TEST(TMXTileDecoder, Base64DecodesPaddingAndSkipsWhitespace) {
    EXPECT_EQ(TMXTileDecoder::base64("TWFu"), "Man");
    EXPECT_EQ(TMXTileDecoder::base64(" TW\nE=\t"), "Ma");
    EXPECT_EQ(TMXTileDecoder::base64("TQ=="), "M");
    EXPECT_EQ(TMXTileDecoder::base64(""), "");
    // In turn: padding missing, data after a pad, one pad too many, a character outside the
    // alphabet, a new group after the padding, and padding without data.
    for (const char* bad : {"TWF", "TW=u", "TQ===", "T!Fu", "TQ==TWFu", "===="})
        EXPECT_FALSE(TMXTileDecoder::base64(bad)) << bad;
}

TEST(TMXTileDecoder, CsvNeedsExactlyTheLayersTileCount) {
    std::string error;
    // Line breaks around values are allowed. 3221225476 is 0xC0000004, above the signed 32-bit
    // range, so values must be read as unsigned.
    auto gids = TMXTileDecoder::decodeCsv("\n1,2,\n3221225476,0\n", 4, error);
    ASSERT_TRUE(gids);
    EXPECT_EQ(*gids, (std::vector<uint32_t>{1, 2, 3221225476u, 0}));
    for (const char* bad : {"1,2,3", "1,2,3,4,5", "1,,3,4", "1;2;3;4", "1,2,x,4", "1,2,-3,4", "1,2,3,99999999999"}) {
        error.clear();
        EXPECT_FALSE(TMXTileDecoder::decodeCsv(bad, 4, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
}

TEST(TMXTileDecoder, Base64LayersInEachCompression) {
    // The gids with high bits set are tile 4 with flip flags, which must come through unchanged.
    const std::vector<uint32_t> expected = {1, 2, 0, 4, 0x80000004u, 0x40000004u, 0x20000004u, 0xC0000004u, 3, 0, 5, 6};
    struct Case {
        const char* compression;
        const char* text;
    };
    const Case cases[] = {
        {"", "AQAAAAIAAAAAAAAABAAAAAQAAIAEAABABAAAIAQAAMADAAAAAAAAAAUAAAAGAAAA"},
        {"zlib", "eJxjZGBgYGKAABYIbgBiByBWAOIDzFA5ViBmA2IAJ3gBxg=="},
        {"gzip", "H4sIAAAAAAACA2NkYGBgYoAAFghuAGIHIFYA4gPMUDlWIGYDYgCbZIGRMAAAAA=="},
        {"zstd", "KLUv/QRoBQEAAgMHD9ClMQAAFOAoQrVFiNx7pw8H/ypPvPHI+/70CQA+f6nX"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto gids = TMXTileDecoder::decodeBase64(c.text, c.compression, expected.size(), error);
        ASSERT_TRUE(gids) << c.compression << ": " << error;
        EXPECT_EQ(*gids, expected) << c.compression;
        // The same stream read as a layer of another size is refused.
        EXPECT_FALSE(TMXTileDecoder::decodeBase64(c.text, c.compression, expected.size() - 1, error));
        EXPECT_FALSE(TMXTileDecoder::decodeBase64(c.text, c.compression, expected.size() + 1, error));
    }
    std::string error;
    // The zlib text above cut after 36 characters: still valid base64, so the failure has to come
    // from inflating.
    EXPECT_FALSE(TMXTileDecoder::decodeBase64("eJxjZGBgYGKAABYIbgBiByBWAOIDzFA5ViBm", "zlib", 12, error));
    EXPECT_FALSE(TMXTileDecoder::decodeBase64("AQAAAA==", "zstd", 1, error));
    EXPECT_NE(error.find("zstd"), std::string::npos);
}

TEST(TMXTileDecoder, DeflatedDataClaimingMoreThanItsBytesCanHoldIsRefusedUnallocated) {
    // 12 gids in 35 bytes of zlib; deflate cannot reach a billion bytes from that.
    std::string error;
    // 2^28 gids of 4 bytes each claim 2^30 bytes.
    EXPECT_FALSE(TMXTileDecoder::decodeBase64("eJxjZGBgYGKAABYIbgBiByBWAOIDzFA5ViBmA2IAJ3gBxg==", "zlib",
                                              size_t(1) << 28, error));
    EXPECT_NE(error.find("cannot hold"), std::string::npos) << error;
    EXPECT_FALSE(TMXTileDecoder::inflate("x", size_t(1) << 30));
    // A broken zstd frame is refused by name.
    error.clear();
    EXPECT_FALSE(TMXTileDecoder::decodeBase64("KLUv/QRoBQEAAgMHD9ClMQAA", "zstd", 12, error));
    EXPECT_NE(error.find("zstd"), std::string::npos) << error;
}
