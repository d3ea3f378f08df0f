// Validates a glTF or GLB file with the glTF validator and prints its report's summary as JSON on standard output.
'use strict';
const fs = require('fs');
const validator = require('gltf-validator');

async function main() {
  const file = process.argv[2];
  const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), { maxIssues: 100 });
  const issues = report.issues;
  const out = {
    errors: issues.numErrors,
    warnings: issues.numWarnings,
    messages: issues.messages.map((m) => `${m.severity} ${m.code} ${m.pointer || ''}: ${m.message}`),
    info: report.info || {},
  };
  process.stdout.write(JSON.stringify(out));
}

main().catch((e) => {
  process.stderr.write(String(e && e.stack ? e.stack : e) + '\n');
  process.exit(1);
});
