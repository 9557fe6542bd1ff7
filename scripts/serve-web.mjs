#!/usr/bin/env node
// Serves the browser build (build-web/site/) on 127.0.0.1 the way a web server would: the right
// types, gzip for whoever accepts it, and no caching of the page's files by the browser beyond
// a check (the service worker keeps the offline copy).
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

/**
 * Starts serving `root`; resolves to { server, url, served }, where `served` lists every answer
 * as { path, status, bytes } (bytes: the body as sent, compressed or not).
 */
export async function serve(root, port = 0) {
  const base = resolve(root);
  const gzipped = new Map(); // path -> { mtime, body }
  const served = [];
  const server = createServer(async (request, response) => {
    try {
      const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
      let file = normalize(join(base, path));
      if (file !== base && !file.startsWith(base + sep)) throw Object.assign(new Error("outside"), { code: "ENOENT" });
      let info = await stat(file);
      if (info.isDirectory()) {
        file = join(file, "index.html");
        info = await stat(file);
      }
      const type = extname(file);
      // A revalidation (the service worker's install after the page's own download) costs no body.
      const etag = `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}"`;
      const headers = {
        "Content-Type": TYPES[type] || "application/octet-stream",
        "Cache-Control": "no-cache",
        "ETag": etag,
        "Vary": "Accept-Encoding",
      };
      if (request.headers["if-none-match"] === etag) {
        response.writeHead(304, headers);
        response.end();
        served.push({ path, status: 304, bytes: 0 });
        return;
      }
      let body = await readFile(file);
      if (!COMPRESSED.has(type) && /\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
        let entry = gzipped.get(file);
        if (!entry || entry.mtime !== info.mtimeMs) {
          entry = { mtime: info.mtimeMs, body: gzipSync(body, { level: 9 }) };
          gzipped.set(file, entry);
        }
        body = entry.body;
        headers["Content-Encoding"] = "gzip";
      }
      headers["Content-Length"] = body.length;
      response.writeHead(200, headers);
      response.end(request.method === "HEAD" ? undefined : body);
      served.push({ path, status: 200, bytes: request.method === "HEAD" ? 0 : body.length });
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
