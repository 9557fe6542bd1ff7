#!/usr/bin/env node
// Serves the browser build (build-web/site/) on 127.0.0.1 the way a web server would: the right
// types, the build's precompressed copies (FILE.br, FILE.gz) to whoever accepts them (gzip made
// here for a file without one), and no caching of the page's files by the browser beyond a
// check (the service worker keeps the offline copy).
//   node scripts/serve-web.mjs SITE_DIR [--port N]   (N = 0 picks a free port)
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import { extname, join, normalize, resolve, sep } from "node:path";
import { gzipSync } from "node:zlib";
import { fileURLToPath } from "node:url";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".webmanifest": "application/manifest+json",
  ".json": "application/json",
  ".png": "image/png",
  ".txt": "text/plain; charset=utf-8",
};
// PNG files are compressed already.
const COMPRESSED = new Set([".png"]);
// The build's copies beside a file, in the order of preference.
const ENCODINGS = [
  { name: "br", suffix: ".br" },
  { name: "gzip", suffix: ".gz" },
];

/** The encodings an Accept-Encoding header takes (q=0 refuses one). */
export function acceptedEncodings(header) {
  const accepted = new Set();
  for (const part of String(header || "").split(",")) {
    const [token, ...params] = part.trim().toLowerCase().split(";");
    const q = params.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (token && !(q && Number(q.slice(2)) === 0)) accepted.add(token);
  }
  return accepted;
}

async function statOrNull(file) {
  try {
    const info = await stat(file);
    return info.isFile() ? info : null;
  } catch {
    return null;
  }
}

/**
 * Starts serving `root`; resolves to { server, url, served }, where `served` lists every answer
 * as { path, status, bytes, encoding, at } (bytes: the body as sent, compressed or not; at: when
 * the request came, Date.now()).
 */
export async function serve(root, port = 0) {
  const base = resolve(root);
  const gzipped = new Map(); // path -> { mtime, body }
  const served = [];
  const server = createServer(async (request, response) => {
    try {
      const at = Date.now();
      const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
      let file = normalize(join(base, path));
      if (file !== base && !file.startsWith(base + sep)) throw Object.assign(new Error("outside"), { code: "ENOENT" });
      let info = await stat(file);
      if (info.isDirectory()) {
        file = join(file, "index.html");
        info = await stat(file);
      }
      const type = extname(file);
      const headers = {
        "Content-Type": TYPES[type] || "application/octet-stream",
        "Cache-Control": "no-cache",
        "Vary": "Accept-Encoding",
      };
      // The build's precompressed copy when the browser takes it and it is not older than the file.
      const accepted = acceptedEncodings(request.headers["accept-encoding"]);
      let sent = { file, info, encoding: null };
      if (!COMPRESSED.has(type)) {
        for (const { name, suffix } of ENCODINGS) {
          if (!accepted.has(name)) continue;
          const copy = await statOrNull(file + suffix);
          // Whole seconds: some tools keep only those of the file they compressed.
          if (copy && Math.floor(copy.mtimeMs / 1000) >= Math.floor(info.mtimeMs / 1000)) {
            sent = { file: file + suffix, info: copy, encoding: name };
            break;
          }
        }
      }
      // A revalidation (the service worker's install after the page's own download) costs no
      // body; each encoding is its own representation.
      const etag = `"${sent.info.size.toString(16)}-${Math.floor(sent.info.mtimeMs).toString(16)}${sent.encoding ? "-" + sent.encoding : ""}"`;
      headers["ETag"] = etag;
      if (sent.encoding) headers["Content-Encoding"] = sent.encoding;
      if (request.headers["if-none-match"] === etag) {
        response.writeHead(304, headers);
        response.end();
        served.push({ path, status: 304, bytes: 0, encoding: sent.encoding, at });
        return;
      }
      let body = await readFile(sent.file);
      if (!sent.encoding && !COMPRESSED.has(type) && accepted.has("gzip")) {
        let entry = gzipped.get(file);
        if (!entry || entry.mtime !== info.mtimeMs) {
          entry = { mtime: info.mtimeMs, body: gzipSync(body, { level: 9 }) };
          gzipped.set(file, entry);
        }
        body = entry.body;
        headers["Content-Encoding"] = "gzip";
        sent.encoding = "gzip";
      }
      headers["Content-Length"] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === "HEAD" ? undefined : body);
      served.push({ path, status: 200, bytes: request.method === "HEAD" ? 0 : body.length, encoding: sent.encoding, at });
    } catch (error) {
      response.writeHead(error.code === "ENOENT" || error.code === "ENOTDIR" ? 404 : 500, { "Content-Type": "text/plain" });
      response.end(error.code === "ENOENT" || error.code === "ENOTDIR" ? "not found\n" : "server error\n");
    }
  });
  await new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, "127.0.0.1", done);
  });
  return { server, url: `http://127.0.0.1:${server.address().port}/`, served };
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const root = args.find((a, i) => !a.startsWith("--") && args[i - 1] !== "--port");
  const portIndex = args.indexOf("--port");
  const port = portIndex >= 0 ? Number(args[portIndex + 1]) : 8080;
  if (!root || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error("usage: serve-web.mjs SITE_DIR [--port N]");
    process.exit(2);
  }
  try {
    await stat(join(root, "index.html"));
  } catch {
    console.error(`serve-web: ${root} has no index.html; 'make web' builds the site`);
    process.exit(1);
  }
  const { url } = await serve(root, port).catch((error) => {
    console.error(`serve-web: cannot listen on 127.0.0.1:${port} (${error.code || error.message}); try WEB_PORT=...`);
    process.exit(1);
  });
  console.log(`Vorlix is served at ${url} (Ctrl-C stops it)`);
}
