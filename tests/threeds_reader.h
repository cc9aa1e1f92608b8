/*
 * Parsing starts in read(), which checks the outer header and then descends through nested calls
 * of reader::walk(), each passing a chunk's data range to a lambda that picks out the ids it
 * knows. The results gather in a file struct. All levels share the reader's err string: a read
 * outside the buffer yields 0 and sets err, and the walks turn a non-empty err into a false
 * return. Callers should look at file::ok before the contents, since a failed parse can leave
 * partial lists.
 */
#ifndef QUORLEN_TESTS_THREEDS_READER_H
#define QUORLEN_TESTS_THREEDS_READER_H

// A small 3DS chunk reader for the tests, written from the file layout alone
// (it shares no code with the writer): it walks the chunk tree, checks that
// every chunk lies inside its parent, and collects the meshes, the
// mesh-instance nodes and the frame count.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace threeds {

struct mesh {
  std::string name;
  std::vector<std::array<float, 3>> verts;
  // Zero means the chunk is there but empty, which differs from -1.
  int texels = -1; // -1: no texture-coordinate chunk
  std::vector<std::array<float, 2>> texcos;
  std::vector<std::array<uint16_t, 3>> faces;
};

struct node {
  std::string name;
  std::string instance;
  int id = -1;
  // A parent read from the file lies in 0..65535, so -2 can only mean that no node header was
  // seen.
  int parent = -2;
  // -1 means that the track is absent, 0 that it is present without keys.
  int pos_keys = -1, rot_keys = -1, scl_keys = -1;
  // Values of the first key only; they stay zero when the track has none.
  std::array<float, 3> pos{}, scl{};
};

struct file {
  bool ok = false;
  std::string err;
  int frames = -1;
  std::vector<mesh> meshes;
  std::vector<node> nodes;
};

namespace detail {

// MAIN holds EDITOR and KEYF. Meshes sit under EDITOR as OBJECT, then TRIMESH; nodes sit under
// KEYF as OBJ_NODE. Other ids are stepped over by their length.
enum : uint16_t {
  MAIN = 0x4D4D,
  EDITOR = 0x3D3D,
  OBJECT = 0x4000,
  TRIMESH = 0x4100,
  POINTS = 0x4110,
  FACES = 0x4120,
  TEXCOS = 0x4140,
  KEYF = 0xB000,
  OBJ_NODE = 0xB002,
  KF_HDR = 0xB00A,
  NODE_HDR = 0xB010,
  INSTANCE = 0xB011,
  POS_TRACK = 0xB020,
  ROT_TRACK = 0xB021,
  SCL_TRACK = 0xB022,
  NODE_ID = 0xB030,
};

// Borrows the byte buffer, which must outlive the reader.
struct reader {
  const unsigned char *d;
  size_t n;
  std::string err;

  // Tests against the whole buffer, not the current chunk, so callers compare with the chunk end
  // themselves. Checking at > n first keeps n - at from wrapping: with n = 10, at = 8 and len = 4,
  // 4 > 2 fails.
  bool need(size_t at, size_t len)
  {
    if (at > n || len > n - at) {
      if (err.empty())
        err = "data runs past its chunk at offset " + std::to_string(at);
      return false;
    }
    return true;
  }
  uint16_t u16(size_t at) { return need(at, 2) ? uint16_t(d[at] | d[at + 1] << 8) : 0; }
  // Low byte first. The casts come before the shifts so that a top byte of 0x80 or more does not
  // shift into the sign bit of an int.
  uint32_t u32(size_t at)
  {
    return need(at, 4) ? uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 |
                             uint32_t(d[at + 2]) << 16 | uint32_t(d[at + 3]) << 24
                       : 0;
  }
  float f32(size_t at)
  {
    uint32_t b = u32(at);
    float f;
    std::memcpy(&f, &b, 4);
    return f;
  }
  // A zero-terminated string starting at 'at' and ending before 'end'.
  std::string str(size_t &at, size_t end)
  {
    std::string s;
    while (at < end && d[at])
      s += char(d[at++]);
    // Reaching the end means no terminator was found. Otherwise 'at' moves past the zero, so the
    // caller can go on reading at the next field.
    if (at >= end) {
      if (err.empty())
        err = "unterminated string";
      return s;
    }
    at++;
    return s;
  }

  // Calls f(id, data_start, chunk_end) for each chunk in [at, end).
  template <typename F> bool walk(size_t at, size_t end, F f)
  {
    while (at < end) {
      if (end - at < 6) {
        err = "truncated chunk header";
        return false;
      }
      uint16_t id = u16(at);
      uint32_t len = u32(at + 2);
      // The length includes the 6-byte header. A smaller one is refused because 0 would leave 'at'
      // in place and loop forever.
      if (len < 6 || len > end - at) {
        err = "chunk 0x" + hex(id) + " of length " + std::to_string(len) +
              " does not fit its parent";
        return false;
      }
      // A chunk at 6 with length 16 gives f the range 12 to 22, and the next header is read at 22.
      if (!f(id, at + 6, at + len))
        return false;
      at += len;
    }
    // Catches a failed read inside a callback that still returned true.
    return err.empty();
  }
  static std::string hex(unsigned v)
  {
    char b[8];
    snprintf(b, sizeof b, "%04X", v);
    return b;
  }

  // Reads the key count and the values of the first key; later keys are not looked at. With a
  // count of 0, 'first' is left untouched.
  bool track_keys(size_t at, size_t end, int &count, float *first,
                  int floats)
  {
    // flags (2), two unused dwords (8), key count (4), then keys.
    count = int(u32(at + 10));
    size_t k = at + 14;
    if (count > 0) {
      k += 4; // frame number
      uint16_t fl = u16(k);
      k += 2;
      // Each of the five low flag bits that is set adds one 4-byte value before the key's own.
      // With two bits set, the values start at at + 14 + 4 + 2 + 8 = at + 28.
      for (int b = 0; b < 5; b++)
        if (fl & (1 << b))
          k += 4;
      for (int i = 0; i < floats; i++)
        first[i] = f32(k + 4 * size_t(i));
      // need() covers the buffer and the second test the chunk, since a key could overrun its
      // chunk and still lie within the file.
      if (!need(k, 4 * size_t(floats)) || k + 4 * size_t(floats) > end) {
        err = "track key past its chunk";
        return false;
      }
    }
    return err.empty();
  }

  bool trimesh(mesh &m, size_t at, size_t end)
  {
    return walk(at, end, [&](uint16_t id, size_t p, size_t e) {
      if (id == POINTS) {
        size_t cnt = u16(p);
        // A count and 12 bytes per point: 4 points take 2 + 48 = 50 bytes.
        if (!need(p + 2, cnt * 12) || p + 2 + cnt * 12 > e) {
          err = "point list longer than its chunk";
          return false;
        }
        for (size_t i = 0; i < cnt; i++)
          m.verts.push_back({f32(p + 2 + 12 * i), f32(p + 6 + 12 * i),
                             f32(p + 10 + 12 * i)});
      }
      else if (id == TEXCOS) {
        size_t cnt = u16(p);
        if (!need(p + 2, cnt * 8) || p + 2 + cnt * 8 > e) {
          err = "texture list longer than its chunk";
          return false;
        }
        m.texels = int(cnt);
        for (size_t i = 0; i < cnt; i++)
          m.texcos.push_back({f32(p + 2 + 8 * i), f32(p + 6 + 8 * i)});
      }
      else if (id == FACES) {
        size_t cnt = u16(p);
        if (!need(p + 2, cnt * 8) || p + 2 + cnt * 8 > e) {
          err = "face list longer than its chunk";
          return false;
        }
        // Each face takes 8 bytes, but only three indices are kept; the fourth 16-bit value is
        // skipped.
        for (size_t i = 0; i < cnt; i++)
          m.faces.push_back({u16(p + 2 + 8 * i), u16(p + 4 + 8 * i),
                             u16(p + 6 + 8 * i)});
        // Sub-chunks (material groups, smoothing) follow the list.
        return walk(p + 2 + cnt * 8, e,
                    [](uint16_t, size_t, size_t) { return true; });
      }
      return true;
    });
  }

  bool object_node(node &nd, size_t at, size_t end)
  {
    return walk(at, end, [&](uint16_t id, size_t p, size_t e) {
      if (id == NODE_ID)
        nd.id = u16(p);
      else if (id == NODE_HDR) {
        nd.name = str(p, e);
        // str() has moved p past the name, and the 4 bytes after it are skipped. The value is
        // unsigned, so 0xFFFF becomes 65535, not -1.
        nd.parent = u16(p + 4);
      }
      else if (id == INSTANCE)
        nd.instance = str(p, e);
      else if (id == POS_TRACK)
        return track_keys(p, e, nd.pos_keys, nd.pos.data(), 3);
      else if (id == SCL_TRACK)
        return track_keys(p, e, nd.scl_keys, nd.scl.data(), 3);
      else if (id == ROT_TRACK) {
        // Rotation values are read for the bounds check and dropped; only the key count is kept.
        float rot[4];
        return track_keys(p, e, nd.rot_keys, rot, 4);
      }
      return err.empty();
    });
  }
};

} // namespace detail

inline file read(const std::vector<unsigned char> &bytes)
{
  using namespace detail;
  file out;
  reader r{bytes.data(), bytes.size(), {}};
  // The size test comes first so that the header reads below it stay in range.
  if (bytes.size() < 6 || r.u16(0) != MAIN || r.u32(2) != bytes.size()) {
    out.err = "not a 3ds file, or its length does not match the main chunk";
    return out;
  }
  bool ok = r.walk(6, bytes.size(), [&](uint16_t id, size_t p, size_t e) {
    if (id == EDITOR)
      return r.walk(p, e, [&](uint16_t id2, size_t p2, size_t e2) {
        if (id2 != OBJECT)
          return true;
        mesh m;
        // This moves p2 past the name, to where the object's sub-chunks begin.
        m.name = r.str(p2, e2);
        bool is_mesh = false;
        bool ok2 = r.walk(p2, e2, [&](uint16_t id3, size_t p3, size_t e3) {
          if (id3 != TRIMESH)
            return true;
          is_mesh = true;
          return r.trimesh(m, p3, e3);
        });
        // An object without a TRIMESH chunk is left out of the list.
        if (is_mesh)
          out.meshes.push_back(std::move(m));
        return ok2;
      });
    if (id == KEYF)
      return r.walk(p, e, [&](uint16_t id2, size_t p2, size_t e2) {
        if (id2 == KF_HDR) {
          // Skips a 16-bit field; the string after it is read only to find where the frame count
          // starts.
          size_t q = p2 + 2;
          r.str(q, e2);
          out.frames = int(r.u32(q));
        }
        else if (id2 == OBJ_NODE) {
          node nd;
          if (!r.object_node(nd, p2, e2))
            return false;
          out.nodes.push_back(nd);
        }
        return r.err.empty();
      });
    return true;
  });
  out.ok = ok && r.err.empty();
  out.err = r.err;
  return out;
}

} // namespace threeds

#endif
