// Validates glTF and GLB files with the Khronos glTF validator.
// Usage: node validate-gltf.js MODULE_DIR FILE...
// Prints per file "FILE<TAB>ERRORS<TAB>WARNINGS", then each error and
// warning on its own line indented by two spaces. External files (.bin,
// textures) are read from beside each file.
'use strict';
const fs = require('fs');
const path = require('path');
const validator = require(path.resolve(process.argv[2]));

async function validate(file) {
    const report = await validator.validateBytes(new Uint8Array(fs.readFileSync(file)), {
        uri: path.basename(file),
        maxIssues: 0,
        writeTimestamp: false,
        externalResourceFunction: (uri) => new Promise((resolve, reject) => {
            fs.readFile(path.resolve(path.dirname(file), decodeURIComponent(uri)),
                        (error, data) => error ? reject(error.toString()) : resolve(new Uint8Array(data)));
        }),
    });
    const issues = report.issues;
    console.log([file, issues.numErrors, issues.numWarnings].join('\t'));
    for (const message of issues.messages) {
        if (message.severity <= 1)
            console.log(`  ${message.severity === 0 ? 'error' : 'warning'} ${message.code} ${message.pointer || ''}: ${message.message}`);
    }
}

(async () => {
    for (const file of process.argv.slice(3))
        await validate(file);
})().catch((error) => {
    console.error(String(error));
    process.exit(1);
});
